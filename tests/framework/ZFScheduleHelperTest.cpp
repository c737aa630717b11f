/*
 * Checks that calls scheduled through ZFScheduleHelper run in the right frames for an owner that
 * is not a node, and that they can be cancelled singly or all together. Each callback notes its
 * key and frame in its owner's list, and the tests compare these lists after stepping frames of a
 * sixtieth of a second. A timer is identified by owner and key together.
 */
#include "framework/ZFScheduleHelper.h"

#include "FrameworkFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using zanfir::ZFScheduleHelper;

namespace {

// A non-node owner of timers, like the gift manager.
struct Owner {
    std::vector<std::string> calls; // "key@frame"
    ZFScheduleHelper::Callback record(const std::string& key) {
        // The callback keeps the owner's address, so an Owner must not move or go away while its
        // timers can still fire.
        return [this, key](float) {
            // One is added so that a call made during the first stepped frame is noted as frame 1.
            calls.push_back(key + "@" + std::to_string(engine::Director::getInstance()->getFrameCount() + 1));
        };
    }
};

class ZFScheduleHelperTest : public tuk_test::FrameworkFixture {};

} // namespace

TEST_F(ZFScheduleHelperTest, KeyedCallsRunOnTheirOwnRhythm) {
    EXPECT_EQ(ZFScheduleHelper::getScheduler(), engine::Director::getInstance()->getScheduler());
    Owner owner;
    ZFScheduleHelper::schedule(owner.record("every"), &owner, "every");                  // each frame
    ZFScheduleHelper::schedule(owner.record("tenth"), &owner, 0.1f, "tenth");            // every 6th frame
    ZFScheduleHelper::scheduleOnce(owner.record("once"), &owner, 0.05f, "once");         // frame 3
    // A repeat count of 2 means two calls after the first, three in all. The first comes when the
    // 0.2 s delay ends at frame 12, and the others follow 6 frames apart.
    ZFScheduleHelper::schedule(owner.record("thrice"), &owner, 0.1f, 2, 0.2f, "thrice"); // 12, 18, 24
    stepFrames(30);

    auto count = [&](const std::string& key) {
        // Matching the key together with "@" at position 0 keeps a key from being counted for a
        // longer one that starts the same way.
        return std::count_if(owner.calls.begin(), owner.calls.end(),
                             [&](const std::string& c) { return c.rfind(key + "@", 0) == 0; });
    };
    EXPECT_EQ(count("every"), 30);
    EXPECT_EQ(count("tenth"), 5);
    EXPECT_EQ(count("once"), 1);
    EXPECT_EQ(count("thrice"), 3);
    std::vector<std::string> timed;
    for (const std::string& c : owner.calls) {
        // The per-frame calls are left out, as their 30 entries would bury the order of the timed
        // ones.
        if (c.rfind("every@", 0) != 0) {
            timed.push_back(c);
        }
    }
    // Where two timers fall in the same frame, the one scheduled first runs first, as with tenth
    // and thrice in frame 12.
    EXPECT_THAT(timed, ElementsAre("once@3", "tenth@6", "tenth@12", "thrice@12", "tenth@18", "thrice@18",
                                   "tenth@24", "thrice@24", "tenth@30"));
}

TEST_F(ZFScheduleHelperTest, UnscheduleByKeyOrByOwner) {
    Owner a;
    Owner b;
    ZFScheduleHelper::schedule(a.record("x"), &a, "x");
    ZFScheduleHelper::schedule(a.record("y"), &a, "y");
    ZFScheduleHelper::schedule(b.record("x"), &b, "x");
    // Scheduling a key again replaces the earlier call under it.
    ZFScheduleHelper::schedule(b.record("x2"), &b, "x");
    stepFrames(1);
    EXPECT_THAT(a.calls, ElementsAre("x@1", "y@1"));
    EXPECT_THAT(b.calls, ElementsAre("x2@1"));

    // This removes x for owner a alone; owner b uses the same key and keeps running.
    ZFScheduleHelper::unschedule(&a, "x");
    stepFrames(1);
    EXPECT_THAT(a.calls, ElementsAre("x@1", "y@1", "y@2"));

    ZFScheduleHelper::unschedule(&a);
    stepFrames(1);
    EXPECT_EQ(a.calls.size(), 3u);
    // Owner b ran in all three frames, so neither way of cancelling for a touched it.
    EXPECT_THAT(b.calls, ElementsAre("x2@1", "x2@2", "x2@3"));
    ZFScheduleHelper::unschedule(&b, "missing"); // nothing to cancel: harmless
    ZFScheduleHelper::unschedule(&b);
}
