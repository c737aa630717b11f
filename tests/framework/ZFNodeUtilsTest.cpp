/*
 * Exercises the ZFNodeUtils helpers on real nodes: preparing nodes at the origin, walking up or
 * down the tree, measuring boxes in world space and building animations from image files. The
 * fixture supplies a running scene, and frames are stepped by hand, so timers and touches move on
 * just when a test asks. Tests that depend on a running scene attach their nodes to m_scene; the
 * others leave their trees detached. The sizes expected for the window come from a design
 * resolution of 720 by 1280.
 */
#include "framework/ZFNodeUtils.h"

#include "FrameworkFixture.h"

#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using engine::Node;
using engine::Rect;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;
using zanfir::ZFNodeUtils;

namespace {

const std::string kImages = std::string(TUK_TEST_DATA_DIR) + "/images/";

// Compares with a small tolerance, because the boxes come out of float transform arithmetic and
// need not match to the last bit.
void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3f);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3f);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f);
}

// Puts an empty scene on the director and steps one frame before each test body, so that nodes
// added to it take part in the following frames. The fixture's own reference to the scene is
// dropped before the base class tears down.
class ZFNodeUtilsTest : public tuk_test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        m_scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(m_scene);
        stepFrames(1);
    }
    void TearDown() override {
        m_scene.reset();
        FrameworkFixture::TearDown();
    }
    RefPtr<engine::Scene> m_scene;
};

} // namespace

TEST_F(ZFNodeUtilsTest, ReadyMadeNodesSitAtTheOrigin) {
    RefPtr<Node> plain = Node::create();
    plain->setAnchorPoint({0.5f, 0.5f});
    plain->setPosition(30.f, 40.f);
    plain->setContentSize({5.f, 5.f});
    plain->setTag(7);
    // A node passed in is changed in place and returned, not copied. Anchor, position and size go
    // to zero, while unrelated state such as the tag survives.
    Node* same = ZFNodeUtils::createZeroSizeNode(plain.get());
    EXPECT_EQ(same, plain.get());
    EXPECT_EQ(plain->getAnchorPoint(), Vec2());
    EXPECT_EQ(plain->getPosition(), Vec2());
    EXPECT_EQ(plain->getContentSize(), Size());
    EXPECT_EQ(plain->getTag(), 7);

    RefPtr<engine::Sprite> sprite = engine::Sprite::create(kImages + "frame_a.png");
    ASSERT_TRUE(sprite);
    RefPtr<engine::Sprite> sized = ZFNodeUtils::createWinSizeNode(sprite);
    EXPECT_EQ(sized.get(), sprite.get());
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2());
    EXPECT_EQ(sprite->getContentSize(), Size(720.f, 1280.f));

    // The window size is read at the time of each call, so a node made after this change is 960
    // wide, not 720.
    engine::Director::getInstance()->setDesignResolutionSize(960.f, 1280.f);
    EXPECT_EQ(ZFNodeUtils::createWinSizeNode()->getContentSize(), Size(960.f, 1280.f));
    EXPECT_EQ(ZFNodeUtils::createZeroSizeNode()->getContentSize(), Size());
}

TEST_F(ZFNodeUtilsTest, TouchNodeCatchesTapsAnywhereOnTheWindow) {
    int behind = 0;
    auto listener = engine::TouchListener::create();
    listener->onTouchBegan = [&](engine::Touch*) {
        ++behind;
        return true;
    };
    // This listener takes the place of whatever lies behind the catcher. It would accept any touch
    // offered to it, so its count stays at zero only if the catcher gets the touch first and keeps
    // it.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    RefPtr<engine::Widget> catcher = ZFNodeUtils::createTouchNode();
    EXPECT_EQ(catcher->getAnchorPoint(), Vec2());
    EXPECT_EQ(catcher->getPosition(), Vec2());
    EXPECT_EQ(catcher->getContentSize(), Size(720.f, 1280.f));
    EXPECT_TRUE(catcher->isTouchEnabled());
    int clicks = 0;
    catcher->setClickCallback([&](engine::Widget*) { ++clicks; });
    m_scene->addChild(catcher);

    // Queued input is delivered during the next stepped frame, so the counts are checked after
    // stepFrames. Both events use touch id 1 and the same point, which makes them one tap.
    engine::Director::getInstance()->queueInput([](engine::EventDispatcher& d) {
        // The point lies one unit inside the far corner of the 720 by 1280 window, so a catcher
        // that is smaller or shifted would miss it.
        d.touchBegan(1, {719.f, 1279.f});
        d.touchEnded(1, {719.f, 1279.f});
    });
    stepFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behind, 0); // swallowed
}

TEST_F(ZFNodeUtilsTest, HasVisibleParentsLooksAtEveryAncestor) {
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> child = Node::create();
    RefPtr<Node> grandchild = Node::create();
    m_scene->addChild(parent);
    parent->addChild(child);
    child->addChild(grandchild);
    EXPECT_TRUE(ZFNodeUtils::hasVisibleParents(grandchild));

    parent->setVisible(false);
    EXPECT_FALSE(ZFNodeUtils::hasVisibleParents(grandchild));
    // Hiding the parent affects what is below it; the scene above still counts as visible, and
    // having no parent itself is no obstacle.
    EXPECT_TRUE(ZFNodeUtils::hasVisibleParents(m_scene));
    parent->setVisible(true);
    // The node's own flag counts as well, although all its ancestors are visible again.
    grandchild->setVisible(false);
    EXPECT_FALSE(ZFNodeUtils::hasVisibleParents(grandchild));
    // A null node is answered with false.
    EXPECT_FALSE(ZFNodeUtils::hasVisibleParents(nullptr));
}

TEST_F(ZFNodeUtilsTest, BoundingBoxInWorldScalesAboutTheCentreAndIgnoresOwnTransform) {
    RefPtr<Node> parent = Node::create();
    parent->setPosition(100.f, 200.f);
    RefPtr<Node> node = Node::create();
    node->setContentSize({40.f, 20.f});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(10.f, 10.f);
    parent->addChild(node);

    // Not in the running scene: the parent's offset is not applied.
    expectRectNear(ZFNodeUtils::getBoundingBoxInWorld(node), Rect(-10.f, 0.f, 40.f, 20.f));

    // From here on the parent's offset counts: x is 100 + 10 - 0.5 * 40 = 90 and y is 200 + 10 -
    // 0.5 * 20 = 200.
    m_scene->addChild(parent);
    // Unscaled: the same box the node reports itself.
    expectRectNear(ZFNodeUtils::getBoundingBoxInWorld(node, 1.f, 1.f), node->getBoundingBoxInWorld());
    expectRectNear(ZFNodeUtils::getBoundingBoxInWorld(node, 1.f, 1.f), Rect(90.f, 200.f, 40.f, 20.f));
    // The factors work about the centre (110, 210). Half the width gives 20, so x starts at 110 -
    // 10 = 100; twice the height gives 40, so y starts at 210 - 20 = 190.
    expectRectNear(ZFNodeUtils::getBoundingBoxInWorld(node, 0.5f, 2.f), Rect(100.f, 190.f, 20.f, 40.f));

    // The node's own scale and rotation leave the box as it is.
    node->setScale(3.f);
    node->setRotation(45.f);
    // Had the scale of 3 been applied, the box would measure 120 by 60 even before the rotation
    // widened it.
    expectRectNear(ZFNodeUtils::getBoundingBoxInWorld(node, 1.f, 1.f), Rect(90.f, 200.f, 40.f, 20.f));
}

TEST_F(ZFNodeUtilsTest, RecursivePauseStopsTimersOfTheWholeSubtree) {
    RefPtr<Node> root = Node::create();
    RefPtr<Node> child = Node::create();
    RefPtr<Node> grandchild = Node::create();
    m_scene->addChild(root);
    root->addChild(child);
    child->addChild(grandchild);
    int rootTicks = 0;
    int grandchildTicks = 0;
    // An interval of zero fires once per frame. Both nodes use the key "tick" without disturbing
    // each other, since a key belongs to its node.
    root->schedule([&](float) { ++rootTicks; }, 0.f, "tick");
    grandchild->schedule([&](float) { ++grandchildTicks; }, 0.f, "tick");
    stepFrames(1);
    ASSERT_EQ(rootTicks, 1);
    ASSERT_EQ(grandchildTicks, 1);

    ZFNodeUtils::recursivePause(root);
    // The child has no timer to count, so its paused flag is checked directly.
    EXPECT_TRUE(child->isPaused());
    stepFrames(3);
    EXPECT_EQ(rootTicks, 1);
    EXPECT_EQ(grandchildTicks, 1);

    ZFNodeUtils::recursiveResume(root);
    // One frame after resuming brings exactly one more tick; the three paused frames are not made
    // up for.
    stepFrames(1);
    EXPECT_EQ(rootTicks, 2);
    EXPECT_EQ(grandchildTicks, 2);
    // The scene is the parent of root and must not be left paused by work done on the subtree.
    EXPECT_FALSE(m_scene->isPaused());
}

TEST_F(ZFNodeUtilsTest, CascadeSwitchesReachEveryDescendant) {
    RefPtr<Node> root = Node::create();
    RefPtr<Node> child = Node::create();
    RefPtr<Node> grandchild = Node::create();
    root->addChild(child);
    child->addChild(grandchild);

    ZFNodeUtils::recursiveCascadeOpacityEnabled(root, true);
    EXPECT_TRUE(grandchild->isCascadeOpacityEnabled());
    // The opacity and colour switches are independent: turning one on leaves the other as it was.
    EXPECT_FALSE(grandchild->isCascadeColorEnabled());
    // Opacity set on root has to pass through child to show up two levels down, which needs the
    // switch on along the way.
    root->setOpacity(0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);

    ZFNodeUtils::recursiveCascadeColorEnabled(root, true);
    // Switching off starts at child, so root keeps its setting while grandchild loses it.
    ZFNodeUtils::recursiveCascadeOpacityEnabled(child, false);
    EXPECT_TRUE(root->isCascadeOpacityEnabled());
    EXPECT_FALSE(grandchild->isCascadeOpacityEnabled());
    EXPECT_TRUE(grandchild->isCascadeColorEnabled());
}

TEST_F(ZFNodeUtilsTest, CreateAnimationHasOneFramePerFileInOrder) {
    auto animation = ZFNodeUtils::createAnimation(
        {kImages + "frame_a.png", kImages + "frame_b.png", kImages + "frame_c.png"}, 0.5f);
    ASSERT_TRUE(animation);
    ASSERT_EQ(animation->getFrameCount(), 3u);
    // The value passed in is the delay of one unit, not the length of the whole animation.
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.5f);
    // The second frame is recognised by its texture size, which ties the frame order to the order
    // of the file names.
    EXPECT_EQ(animation->getFrames()[1].texture->getContentSize(), Size(12.f, 6.f));
}
