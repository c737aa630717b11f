/*
 * Checks how a UI record is built and applied to a node, and how the move helper animates one. The
 * record tests work on bare nodes: each apply changes the same node in turn, so what a record
 * leaves out shows as a value kept from the step before. The move test needs the framework
 * fixture, a running scene and stepped frames, because the slide happens over time.
 */
#include "framework/ZFUIInfo.h"
#include "framework/ZFActionHelper.h"

#include "FrameworkFixture.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using engine::Node;
using engine::RefPtr;
using engine::Vec2;
using zanfir::ZFUIInfo;

TEST(ZFUIInfoTest, ApplySetsOnlyWhatTheRecordGives) {
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> node = Node::create();
    parent->addChild(node, 5, 42);
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(10.f, 20.f);
    node->setVisible(false);

    // A record with only a file has tag -1 and z-order 0, and both leave the node as it was (42
    // and 5). Anchor, position and visibility have no such unset value, so their defaults
    // overwrite what the node had.
    ZFUIInfo("TUK_btn_rock.png").apply(node);
    EXPECT_EQ(node->getTag(), 42);
    EXPECT_EQ(node->getLocalZOrder(), 5);
    EXPECT_EQ(node->getAnchorPoint(), Vec2());
    EXPECT_EQ(node->getPosition(), Vec2());
    EXPECT_TRUE(node->isVisible());

    ZFUIInfo(7, 3, {0.5f, 1.f}, {360.f, 1180.f}, "title.png").apply(node);
    EXPECT_EQ(node->getTag(), 7);
    EXPECT_EQ(node->getLocalZOrder(), 3);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 1.f));
    EXPECT_EQ(node->getPosition(), Vec2(360.f, 1180.f));

    // This constructor takes no z-order, so the 3 from the previous record stays, while the tag
    // changes to 100.
    ZFUIInfo(100, {1.f, 0.f}, {5.f, 6.f}, "", false).apply(node);
    EXPECT_EQ(node->getTag(), 100);
    EXPECT_EQ(node->getLocalZOrder(), 3);
    EXPECT_FALSE(node->isVisible());
}

TEST(ZFUIInfoTest, EveryConstructorDefaultsTheRest) {
    struct Case {
        ZFUIInfo info;
        int tag;
        int zOrder;
        Vec2 anchor;
        Vec2 position;
        const char* file;
        bool visible;
    };
    // Each row lists the record, then the expected tag, z-order, anchor, position, file and
    // visibility. A tag that is not given reads -1.
    const Case cases[] = {
        {ZFUIInfo(), -1, 0, {}, {}, "", true},
        {ZFUIInfo(1, 2, {0.5f, 0.5f}, {3.f, 4.f}, "a.png"), 1, 2, {0.5f, 0.5f}, {3.f, 4.f}, "a.png", true},
        {ZFUIInfo(1, 2), 1, 2, {}, {}, "", true},
        {ZFUIInfo(1, "b.png"), 1, 0, {}, {}, "b.png", true},
        {ZFUIInfo(1, {1.f, 1.f}, {3.f, 4.f}, "c.png", false), 1, 0, {1.f, 1.f}, {3.f, 4.f}, "c.png", false},
        {ZFUIInfo(1, {1.f, 1.f}, {3.f, 4.f}, "d.png"), 1, 0, {1.f, 1.f}, {3.f, 4.f}, "d.png", true},
        {ZFUIInfo({1.f, 0.f}, {3.f, 4.f}, "e.png"), -1, 0, {1.f, 0.f}, {3.f, 4.f}, "e.png", true},
        {ZFUIInfo(std::string("f.png")), -1, 0, {}, {}, "f.png", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.info.tag, c.tag) << c.file;
        EXPECT_EQ(c.info.zOrder, c.zOrder) << c.file;
        EXPECT_EQ(c.info.anchorPoint, c.anchor) << c.file;
        EXPECT_EQ(c.info.position, c.position) << c.file;
        EXPECT_EQ(c.info.file, c.file);
        EXPECT_EQ(c.info.visible, c.visible) << c.file;
    }
}

class ZFActionHelperTest : public tuk_test::FrameworkFixture {};

TEST_F(ZFActionHelperTest, RunMoveActionJumpsThenSlides) {
    auto scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    RefPtr<Node> menu = Node::create();
    scene->addChild(menu);
    menu->setPosition(500.f, 500.f);
    menu->runAction(engine::RotateBy::create(1.f, 90.f));

    // The last argument stops the actions already running, so only the move is left of the two.
    // The start position is set at once, before a frame has run.
    zanfir::ZFActionHelper::runMoveAction(menu, {0.f, -180.f}, {0.f, 0.f}, 0.2f, true);
    EXPECT_EQ(menu->getPosition(), Vec2(0.f, -180.f));
    EXPECT_EQ(menu->getNumberOfRunningActions(), 1u);
    // The slide of 0.2 seconds takes 12 frames at 60 a second, so six frames reach the middle,
    // -90. The tolerance covers rounding in the summed frame times.
    stepFrames(6);
    EXPECT_NEAR(menu->getPositionY(), -90.f, 1e-3f);
    stepFrames(6);
    EXPECT_EQ(menu->getPosition(), Vec2(0.f, 0.f));
    EXPECT_EQ(menu->getRotation(), 0.f); // the rotation was stopped before it began

    menu->runAction(engine::RotateBy::create(1.f, 90.f));
    // With false the rotation stays beside the move, which ends after its six frames (0.1
    // seconds).
    zanfir::ZFActionHelper::runMoveAction(menu, {10.f, 0.f}, {20.f, 0.f}, 0.1f, false);
    stepFrames(6);
    EXPECT_EQ(menu->getPosition(), Vec2(20.f, 0.f));
    EXPECT_GT(menu->getRotation(), 0.f); // kept running beside the move
}
