#include "engine/spine/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonCache.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace engine;

// From the source tree: TUK_TEST_DATA_DIR names tests/data, not this area's data folder.
const std::string kFixture = TUK_SOURCE_DIR "/tests/engine/data/spine/tiny.json";
constexpr int kHand = 1; // slot index in the fixture
constexpr int kArm = 1;  // bone index

class SkeletonAnimationTest : public ::testing::Test {
protected:
    void TearDown() override {
        Director::destroyInstance();
        SkeletonCache::destroyInstance();
        TextureCache::destroyInstance();
    }
    static RefPtr<SkeletonAnimation> make(float scale = 1.f) {
        auto node = SkeletonAnimation::create(kFixture, scale);
        EXPECT_FALSE(node->isEmpty());
        return node;
    }
};

// Every node-wide notice as a line of text.
struct Recorder {
    std::vector<std::string> notices;

    void attach(SkeletonAnimation& node) {
        node.setStartListener([this](TrackEntry* e) { notices.push_back("start " + e->getAnimationName()); });
        node.setEndListener([this](TrackEntry* e) { notices.push_back("end " + e->getAnimationName()); });
        node.setCompleteListener(
            [this](TrackEntry* e) { notices.push_back("complete " + e->getAnimationName()); });
        node.setEventListener([this](TrackEntry*, const SkeletonEvent& ev) {
            std::ostringstream line;
            line << "event " << ev.name << " " << ev.intValue << " " << ev.floatValue << " "
                 << ev.stringValue;
            notices.push_back(line.str());
        });
    }
    // The notices since the last call, joined by '|'.
    std::string take() {
        std::string all;
        for (const std::string& n : notices) {
            all += (all.empty() ? "" : "|") + n;
        }
        notices.clear();
        return all;
    }
};

// The pose a track shows when one update jumps from the start to `time`.
TEST_F(SkeletonAnimationTest, PoseAtChosenTimes) {
    struct Row {
        const char* animation;
        bool loop;
        float time;
        float rotation, x, y, scaleX, scaleY;
        const char* handAttachment; // "" for none
        Color4F handColor;
        int backSlot; // the slot drawn first
    } rows[] = {
        // Rotation: linear, then a step at 0.5. Translation: Bezier in x that must be solved for
        // the time (x = 10 * t^(1/3)), in y one whose parameter is the time (y = 20 * t^3).
        {"walk", true, 0.f, 90.f, 2.f, 3.f, 1.f, 1.f, "head", {1.f, 1.f, 1.f, 1.f}, 0},
        {"walk", true, 0.125f, 112.5f, 7.f, 3.0390625f, 1.f, 1.f, "head", {.875f, .875f, .875f, .875f}, 0},
        {"walk", true, 0.5f, 180.f, 9.937005f, 5.5f, 1.f, 1.f, "closed", {.5f, .5f, .5f, .5f}, kHand},
        {"walk", true, 0.75f, 180.f, 11.085603f, 11.4375f, 1.f, 1.f, "", {.25f, .25f, .25f, .25f}, kHand},
        {"walk", true, 1.125f, 112.5f, 7.f, 3.0390625f, 1.f, 1.f, "head", {.875f, .875f, .875f, .875f}, 0},
        {"walk", false, 1.5f, 270.f, 12.f, 23.f, 1.f, 1.f, "", {0.f, 0.f, 0.f, 0.f}, kHand},
        // A colour Bezier with its own curve per channel: r = s^3, g = 1 - (1 - s)^3, b = s,
        // a = smoothstep(s), at s = 0.5.
        {"fade", false, 0.25f, 90.f, 2.f, 3.f, 1.5f, 0.75f, "head", {.125f, .875f, .5f, .5f}, 0},
        {"clear", false, 0.f, 90.f, 2.f, 3.f, 1.f, 1.f, "", {1.f, 128.f / 255.f, 128.f / 255.f, 1.f}, 0},
    };
    auto node = make();
    const SkeletonData& data = *node->getSkeletonData();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.animation) + " at " + std::to_string(row.time));
        ASSERT_TRUE(node->setAnimation(0, row.animation, row.loop));
        node->update(row.time);
        const SkeletonPose::Bone& arm = node->getPose().getBones()[kArm];
        EXPECT_NEAR(arm.rotation, row.rotation, 1e-3);
        EXPECT_NEAR(arm.x, row.x, 1e-3);
        EXPECT_NEAR(arm.y, row.y, 1e-3);
        EXPECT_NEAR(arm.scaleX, row.scaleX, 1e-4);
        EXPECT_NEAR(arm.scaleY, row.scaleY, 1e-4);
        const SkeletonPose::Slot& hand = node->getPose().getSlots()[kHand];
        const std::string expected = row.handAttachment;
        EXPECT_EQ(hand.attachment, expected.empty() ? -1 : data.findAttachment(kHand, expected));
        EXPECT_NEAR(hand.color.r, row.handColor.r, 1e-3);
        EXPECT_NEAR(hand.color.g, row.handColor.g, 1e-3);
        EXPECT_NEAR(hand.color.b, row.handColor.b, 1e-3);
        EXPECT_NEAR(hand.color.a, row.handColor.a, 1e-3);
        EXPECT_EQ(node->getPose().getDrawOrder().front(), row.backSlot);
    }
}

TEST_F(SkeletonAnimationTest, NoticesFireOncePerCrossingInTimeOrder) {
    auto node = make();
    Recorder rec;
    rec.attach(*node);
    ASSERT_TRUE(node->setAnimation(0, "walk", true));
    const std::string hit7 = "event hit 7 0.5 pow", hit3 = "event hit 3 0.5 bam";
    struct Step {
        float dt;
        std::string expected;
    } steps[] = {
        {0.f, "start walk"},
        {0.2f, ""},
        {0.1f, hit7},                    // 0.3
        {0.4f, hit3},                    // 0.7
        {0.6f, "complete walk|" + hit7}, // 1.3: across the loop's end
        {2.f,
         hit3 + "|complete walk|" + hit7 + "|" + hit3 + "|complete walk|" + hit7}, // 3.3: two loops at once
        {0.f, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.dt);
        node->update(step.dt);
        EXPECT_EQ(rec.take(), step.expected);
    }

    // Frame by frame: each event once at its frame, one completion at the end of each loop.
    ASSERT_TRUE(node->setAnimation(0, "walk", true));
    std::vector<std::string> byFrame;
    for (int frame = 1; frame <= 120; ++frame) {
        node->update(1.f / 60.f);
        for (const std::string& n : rec.notices) {
            byFrame.push_back(std::to_string(frame) + " " + n);
        }
        rec.notices.clear();
    }
    EXPECT_EQ(byFrame, (std::vector<std::string>{"1 end walk", "1 start walk", "15 " + hit7, "36 " + hit3,
                                                 "60 complete walk", "75 " + hit7, "96 " + hit3,
                                                 "120 complete walk"}));
}

TEST_F(SkeletonAnimationTest, WithoutLoopCompletesOnceAndHoldsTheEnd) {
    auto node = make();
    Recorder rec;
    rec.attach(*node);
    TrackEntry* entry = node->setAnimation(0, "walk", false);
    node->update(1.5f);
    EXPECT_EQ(rec.take(), "start walk|event hit 7 0.5 pow|event hit 3 0.5 bam|complete walk");
    node->update(1.f);
    EXPECT_EQ(rec.take(), "");
    EXPECT_EQ(node->getCurrent(0), entry);
    EXPECT_FLOAT_EQ(entry->getAnimationTime(), 1.f);
    EXPECT_NEAR(node->getPose().getBones()[kArm].rotation, 270.f, 1e-3);
}

TEST_F(SkeletonAnimationTest, StartAndEndNotices) {
    auto node = make();
    Recorder rec;
    rec.attach(*node);
    TrackEntry* walk = node->setAnimation(0, "walk", true);
    walk->setStartListener(
        [&](TrackEntry* e) { rec.notices.push_back("entry start " + e->getAnimationName()); });
    walk->setEndListener([&](TrackEntry* e) { rec.notices.push_back("entry end " + e->getAnimationName()); });
    node->update(0.f);
    EXPECT_EQ(rec.take(), "entry start walk|start walk");

    // A replaced entry ends, and the new one starts, at the next update before time moves.
    node->setAnimation(0, "fade", false);
    EXPECT_EQ(rec.take(), "");
    EXPECT_TRUE(walk->hasEnded());
    node->update(0.f);
    EXPECT_EQ(rec.take(), "entry end walk|end walk|start fade|event step 1 0 ");

    // An entry replaced before it ever started is dropped silently.
    node->setAnimation(0, "walk", true);
    node->setAnimation(0, "clear", false);
    node->update(0.f);
    EXPECT_EQ(rec.take(), "end fade|start clear|complete clear");

    // Tracks are independent; clearing ends what they hold.
    node->setAnimation(1, "walk", true);
    node->update(0.f);
    EXPECT_EQ(rec.take(), "start walk");
    node->clearTrack(1);
    node->update(0.f);
    EXPECT_EQ(rec.take(), "end walk");
    EXPECT_TRUE(node->getCurrent(0));
    node->clearTracks();
    node->update(0.f);
    EXPECT_EQ(rec.take(), "end clear");
    EXPECT_EQ(node->getCurrent(0), nullptr);
}

TEST_F(SkeletonAnimationTest, TimeScaleAndAdvanceByZero) {
    auto node = make();
    // Before any update the node shows the setup pose.
    const AffineTransform& setupArm = node->getPose().getBones()[kArm].world;
    EXPECT_FLOAT_EQ(setupArm.tx, 2.f);
    EXPECT_FLOAT_EQ(setupArm.ty, 3.f);

    node->setTimeScale(2.f);
    TrackEntry* walk = node->setAnimation(0, "walk", true);
    node->update(0.25f);
    EXPECT_DOUBLE_EQ(walk->getTrackTime(), 0.5);
    EXPECT_NEAR(node->getPose().getBones()[kArm].rotation, 180.f, 1e-3);
    node->setTimeScale(1.f);
    node->update(0.25f);
    EXPECT_EQ(node->getPose().getSlots()[kHand].attachment, -1); // 0.75: hidden

    // A new animation advanced by 0 shows its first pose at once, and its time-0 event fires once.
    Recorder rec;
    rec.attach(*node);
    node->setAnimation(0, "fade", false);
    node->update(0.f);
    const SkeletonPose::Slot& hand = node->getPose().getSlots()[kHand];
    EXPECT_EQ(hand.attachment, node->getSkeletonData()->findAttachment(kHand, "head"));
    EXPECT_FLOAT_EQ(hand.color.a, 0.f);
    EXPECT_EQ(rec.take(), "end walk|start fade|event step 1 0 ");
    node->update(0.f);
    EXPECT_EQ(rec.take(), "");
}

TEST_F(SkeletonAnimationTest, AnimationsByName) {
    auto node = make();
    EXPECT_FLOAT_EQ(node->getAnimationDuration("walk"), 1.f);
    EXPECT_FLOAT_EQ(node->getAnimationDuration("fade"), 0.5f);
    EXPECT_FLOAT_EQ(node->getAnimationDuration("run"), 0.f);
    EXPECT_EQ(node->findAnimation("fade"), node->getSkeletonData()->findAnimation("fade"));
    EXPECT_EQ(node->findAnimation("run"), nullptr);

    TrackEntry* walk = node->setAnimation(0, "walk", true);
    LogCapture log;
    EXPECT_EQ(node->setAnimation(0, "run", true), nullptr);
    ASSERT_EQ(log.problemCount(), 1u);
    EXPECT_TRUE(log.contains("'run'"));
    EXPECT_EQ(node->getCurrent(0), walk);
}

// Listeners restart or remove the node from inside their call, as the game's helpers do.
TEST_F(SkeletonAnimationTest, ListenersMayChangeTracksOrRemoveTheNode) {
    auto node = make();
    Recorder rec;
    rec.attach(*node);
    int left = 3;
    node->setCompleteListener([&](TrackEntry*) {
        rec.notices.push_back("complete");
        if (--left > 0) {
            node->clearTracks();
            node->setAnimation(0, "fade", false);
            node->update(0.f);
        }
    });
    node->setAnimation(0, "fade", false);
    for (int i = 0; i < 20; ++i) {
        node->update(0.1f);
    }
    EXPECT_EQ(rec.take(), "start fade|event step 1 0 |complete|end fade|start fade|event step 1 0 |complete|"
                          "end fade|start fade|event step 1 0 |complete");

    // Held only by its scene, removed from it by its own completion.
    Director* director = Director::getInstance();
    auto scene = Scene::create();
    director->runWithScene(scene);
    {
        auto owned = make();
        TrackEntry* entry = owned->setAnimation(0, "fade", false);
        SkeletonAnimation* raw = owned.get();
        entry->setCompleteListener([raw](TrackEntry*) {
            raw->clearTracks();
            raw->removeFromParent();
        });
        scene->addChild(owned);
    }
    for (int i = 0; i < 40; ++i) {
        director->stepFrame();
    }
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SkeletonAnimationTest, AnimatesItselfInTheRunningScene) {
    Director* director = Director::getInstance();
    auto scene = Scene::create();
    director->runWithScene(scene);
    auto node = make();
    TrackEntry* walk = node->setAnimation(0, "walk", true);
    scene->addChild(node);
    for (int i = 0; i < 30; ++i) {
        director->stepFrame();
    }
    EXPECT_NEAR(walk->getTrackTime(), 0.5, 0.02);
    EXPECT_FALSE(director->getDrawList().commands().empty());

    // Removed with cleanup and added again, it picks up its per-frame update.
    scene->removeChild(node);
    director->stepFrame();
    const double paused = walk->getTrackTime();
    scene->addChild(node);
    director->stepFrame();
    EXPECT_GT(walk->getTrackTime(), paused);
}

TEST_F(SkeletonAnimationTest, DrawsSlotsInDrawOrderTintedByTheNode) {
    auto node = make(2.f);
    node->setPosition(100.f, 200.f);
    node->setAnchorPoint({0.5f, 0.5f}); // no content size: the origin stays at the position
    node->setColor({255, 128, 0});
    node->setOpacity(128);
    DrawList list;
    node->visit(list, VisitState{});
    ASSERT_EQ(list.vertices().size(), 12u); // body, hand, fx

    const auto& v = list.vertices();
    EXPECT_TRUE(v[0].position.fuzzyEquals({92.f, 200.f}, 1e-4f));
    EXPECT_TRUE(v[2].position.fuzzyEquals({108.f, 208.f}, 1e-4f));
    EXPECT_EQ(v[0].color, Color4B(255, 128, 0, 128));
    // The hand: its bone turned 90 degrees at (2, 3), the slot tint and the attachment's alpha.
    EXPECT_TRUE(v[4].position.fuzzyEquals({108.f, 204.f}, 1e-4f));
    EXPECT_EQ(v[4].color, Color4B(255, 64, 0, 64));
    EXPECT_TRUE(v[4].uv.fuzzyEquals({0.5f, 0.25f}, 1e-6f));

    const auto* data = node->getSkeletonData();
    ASSERT_EQ(list.commands().size(), 2u); // page one, then the additive spark on page two
    EXPECT_EQ(list.commands()[0].texture, data->getAtlas()->getPages()[0].texture.get());
    EXPECT_EQ(list.commands()[1].texture, data->getAtlas()->getPages()[1].texture.get());
    EXPECT_EQ(list.commands()[1].blend, BlendMode::Additive);
    const Rect bounds = node->getSetupBounds();
    EXPECT_FLOAT_EQ(bounds.getMinX(), -8.f);
    EXPECT_FLOAT_EQ(bounds.getMaxY(), 12.f);

    node->setAnimation(0, "clear", false);
    node->update(0.f);
    list.clear();
    node->visit(list, VisitState{});
    EXPECT_TRUE(list.vertices().empty());
}

TEST_F(SkeletonAnimationTest, RegionsOfOneColourAreDrawnAsSolidQuadsOnceTheirPagesAreDecoded) {
    // Every region of the fixture is one flat colour (body red, spark yellow).
    auto node = make(2.f);
    node->setColor({255, 128, 0});
    node->setOpacity(128);
    DrawList before;
    node->visit(before, VisitState{});
    for (const DrawCommand& cmd : before.commands()) {
        EXPECT_NE(cmd.texture, nullptr) << "nothing is decoded for it";
    }
    for (const AtlasPage& page : node->getSkeletonData()->getAtlas()->getPages()) {
        ASSERT_FALSE(page.texture->getPixels().empty());
        page.texture->releasePixels(); // what was found stays
    }
    DrawList after;
    node->visit(after, VisitState{});
    ASSERT_EQ(after.vertices().size(), before.vertices().size());
    for (const DrawCommand& cmd : after.commands()) {
        EXPECT_EQ(cmd.texture, nullptr);
    }
    ASSERT_EQ(after.commands().size(), 2u);
    EXPECT_EQ(after.commands()[1].blend, BlendMode::Additive); // blend modes kept
    // The node's tint times the texel: the body red, the hand (attachment alpha 0.5) green.
    EXPECT_EQ(after.vertices()[0].color, Color4B(255, 0, 0, 128));
    EXPECT_EQ(after.vertices()[4].color, Color4B(0, 64, 0, 64));
    for (std::size_t i = 0; i < after.vertices().size(); ++i) {
        EXPECT_EQ(after.vertices()[i].position, before.vertices()[i].position) << i;
    }
}

} // namespace
