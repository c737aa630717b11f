/*
 * Checks when and in which order the scheduler calls back, by stepping the director frame by frame
 * and recording each call. Timers belong to a target and a key, while updates belong to a target
 * and a priority. Within a frame, posted functions run first, then updates, then timers. Callbacks
 * capture locals of the tests by reference, so they must be cancelled or their node removed before
 * those locals go away.
 */
#include "EngineTestSupport.h"

#include "engine/actions/FloatTween.h"
#include "engine/core/Scheduler.h"

#include <thread>

namespace enginetest {
namespace {

using engine::Scheduler;
using SchedulerTest = SceneTest;

// One timer setup and the frames on which it must fire, counted from 1. repeat counts the fires
// after the first, so 2 means three in all. An empty fires list means that only the number of
// fires and the last frame are checked.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<int> fires;
};

TEST_F(SchedulerTest, KeyedTimersFireOnExactFrames) {
    // Six frames make 0.1 s. Without a delay the first fire waits one interval; with a delay it
    // comes when the delay ends, so 0.5 s and then 0.1 s give frames 30 and 36. These must be hit
    // exactly even though such times have no exact binary form.
    const TimerCase cases[] = {
        {"once at once", 0.f, 0, 0.f, 3, {1}},
        {"once after 0.1 s", 0.f, 0, 0.1f, 10, {6}},
        {"every frame", 0.f, Scheduler::kRepeatForever, 0.f, 3, {1, 2, 3}},
        {"every 0.05 s", 0.05f, Scheduler::kRepeatForever, 0.f, 10, {3, 6, 9}},
        {"every 0.1 s", 0.1f, Scheduler::kRepeatForever, 0.f, 25, {6, 12, 18, 24}},
        {"0.1 s, two repeats", 0.1f, 2, 0.f, 40, {6, 12, 18}},
        {"after 0.5 s, then 0.1 s once more", 0.1f, 1, 0.5f, 60, {30, 36}},
        {"every 0.3 s for a long time", 0.3f, Scheduler::kRepeatForever, 0.f, 3600, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = addNode();
        int frame = 0;
        std::vector<int> fires;
        // The callback reads frame by reference, so the loop below must advance this same variable
        // and not declare its own.
        n->schedule([&](float) { fires.push_back(frame); }, c.interval, c.repeat, c.delay, "timer");
        for (frame = 1; frame <= c.frames; ++frame) {
            director->stepFrame();
        }
        if (c.fires.empty()) {
            // One fire every 18 frames, without drift over a minute.
            ASSERT_EQ(fires.size(), 200u);
            EXPECT_EQ(fires.back(), 3600);
        } else {
            EXPECT_EQ(fires, c.fires);
        }
        // A timer that has used up its repeats is no longer registered, while an endless one
        // stays.
        EXPECT_EQ(n->isScheduled("timer"), c.repeat == Scheduler::kRepeatForever);
        // Removing the node ends its endless timers, whose callbacks refer to variables of this
        // loop pass.
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, UpdatesRunEveryFrameByPriorityBeforeTheTimers) {
    std::vector<std::string> order;
    auto late = addNode();
    auto early = addNode();
    auto sameAsLate = addNode();
    float seenDt = 0.f;
    auto* scheduler = director->getScheduler();
    // Scheduled before the updates on purpose: it still has to run after them. It fires once, so
    // it is missing from the second frame.
    early->scheduleOnce([&](float) { order.push_back("timer"); }, 0.f, "t");
    scheduler->scheduleUpdate(late.get(), 5, [&](float dt) {
        order.push_back("late");
        seenDt = dt;
    });
    scheduler->scheduleUpdate(early.get(), -5, [&](float) { order.push_back("early"); });
    // Same priority as late, so the order of registration decides, and it comes second.
    scheduler->scheduleUpdate(sameAsLate.get(), 5, [&](float) { order.push_back("sameAsLate"); });
    director->stepFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late", "sameAsLate", "timer"}));
    EXPECT_FLOAT_EQ(seenDt, kFrame);

    order.clear();
    late->unscheduleUpdate();
    director->stepFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "sameAsLate"}));
}

// Removing most targets from the middle (the per-target index squeezes its lists then) keeps
// the others' timers, updates and actions in the order they arrived, new ones after them.
TEST_F(SchedulerTest, ManyTargetsKeepTheirOrderThroughRemovals) {
    auto* scheduler = director->getScheduler();
    std::vector<RefPtr<Node>> nodes;
    std::vector<int> timers, updates, actions;
    // Gives one node a timer, an update and an action that each report its id every frame. The id
    // is captured by value because the parameter is gone when they run, and the tween lasts 100 s
    // so that it is still running at the end.
    auto add = [&](int id) {
        auto n = addNode();
        n->schedule([&timers, id](float) { timers.push_back(id); }, 0.f, "tick");
        scheduler->scheduleUpdate(n.get(), 0, [&updates, id](float) { updates.push_back(id); });
        n->runAction(
            engine::FloatTween::create(100.f, 0.f, 1.f, [&actions, id](float) { actions.push_back(id); }));
        // Holding a reference keeps removed nodes alive, so they can still be asked about their
        // timers below.
        nodes.push_back(n);
    };
    for (int id = 0; id < 40; ++id) {
        add(id);
    }
    std::vector<int> expected;
    for (int id = 0; id < 40; ++id) {
        if (id % 3 == 0) {
            expected.push_back(id);
        } else {
            // Drops 26 of the 40 nodes and with them their timers, updates and actions. The 14
            // with ids divisible by 3 stay, and with the five added later expected has 19 entries.
            nodes[static_cast<std::size_t>(id)]->removeFromParent();
        }
    }
    for (int id = 40; id < 45; ++id) {
        add(id);
        expected.push_back(id);
    }
    director->stepFrame();
    EXPECT_EQ(timers, expected);
    EXPECT_EQ(updates, expected);
    EXPECT_EQ(actions, expected);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), expected.size());
    for (int id = 0; id < 40; ++id) {
        EXPECT_EQ(nodes[static_cast<std::size_t>(id)]->isScheduled("tick"), id % 3 == 0) << id;
        EXPECT_EQ(scheduler->isUpdateScheduled(nodes[static_cast<std::size_t>(id)].get()), id % 3 == 0) << id;
    }
}

TEST_F(SchedulerTest, CancellingAndReplacingTimers) {
    auto n = addNode();
    std::vector<std::string> fired;
    n->schedule([&](float) { fired.push_back("a"); }, 0.f, "a");
    n->schedule([&](float) { fired.push_back("b"); }, 0.f, "b");
    // The node's own update records nothing in fired; it is here so that unscheduleAllCallbacks
    // has an update to cancel as well.
    n->scheduleUpdate();
    director->stepFrame();
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));

    n->unschedule("a");
    EXPECT_FALSE(n->isScheduled("a"));
    fired.clear();
    director->stepFrame();
    EXPECT_EQ(fired, (std::vector<std::string>{"b"}));

    // The same key again replaces the timer: new callback, timing from now.
    n->schedule([&](float) { fired.push_back("b2"); }, 0.05f, "b");
    fired.clear();
    // 0.05 s is three frames, so b2 fires once. Had the old timer survived, b would have fired on
    // each of them.
    steps(3);
    EXPECT_EQ(fired, (std::vector<std::string>{"b2"}));

    n->unscheduleAllCallbacks();
    EXPECT_FALSE(n->isScheduled("b"));
    EXPECT_FALSE(director->getScheduler()->isUpdateScheduled(n.get()));
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirTimeForLater) {
    auto* scheduler = director->getScheduler();
    int owner = 0; // any object can own timers
    int frame = 0;
    std::vector<int> fires;
    scheduler->schedule([&](float) { fires.push_back(frame); }, &owner, 0.1f, false, "t");
    // Pausing and resuming happen before the step, so frame 4 is already skipped and frame 14
    // counts again. Frames 1 to 3 and 14 to 16 make up the first six, and then a fire follows
    // every six frames.
    for (frame = 1; frame <= 30; ++frame) {
        if (frame == 4) {
            scheduler->pauseTarget(&owner);
        }
        if (frame == 14) {
            scheduler->resumeTarget(&owner);
        }
        director->stepFrame();
    }
    // Frames 4 to 13 do not count: the first fire comes on the 6th counted frame.
    EXPECT_EQ(fires, (std::vector<int>{16, 22, 28}));
    // The callback refers to locals of this test, and no node's removal would cancel it.
    scheduler->unscheduleAllForTarget(&owner);
}

TEST_F(SchedulerTest, WhatAPausedTargetSchedulesWaitsAndAGoneTargetsPauseStaysWithIt) {
    auto* scheduler = director->getScheduler();
    int owner = 0;
    int other = 0;
    std::vector<std::string> fired;
    // The target has nothing scheduled yet, so the scheduler has to remember the pause for what is
    // added later.
    scheduler->pauseTarget(&owner);
    scheduler->schedule([&](float) { fired.push_back("timer"); }, &owner, 0.f, false, "t");
    scheduler->scheduleUpdate(&owner, 0, [&](float) { fired.push_back("update"); });
    director->stepFrame();
    director->stepFrame();
    EXPECT_TRUE(fired.empty());
    scheduler->resumeTarget(&owner);
    director->stepFrame();
    // Each runs once: the two frames spent paused are not made up for after resuming.
    EXPECT_EQ(fired, (std::vector<std::string>{"update", "timer"}));

    // A target unscheduled whole while paused: the next target does not inherit the pause.
    scheduler->pauseTarget(&owner);
    scheduler->unscheduleAllForTarget(&owner);
    fired.clear();
    scheduler->scheduleUpdate(&other, 0, [&](float) { fired.push_back("other"); });
    director->stepFrame();
    EXPECT_EQ(fired, (std::vector<std::string>{"other"}));
    scheduler->unscheduleAllForTarget(&other);
}

TEST_F(SchedulerTest, FunctionsPostedFromAnotherThreadRunAtTheStartOfTheNextFrame) {
    std::vector<std::string> order;
    auto n = addNode();
    n->schedule([&](float) { order.push_back("timer"); }, 0.f, "t");
    std::thread worker([&] {
        for (const char* name : {"first", "second"}) {
            // The name is captured by value because the function runs long after the posting loop
            // has moved on.
            director->getScheduler()->performInMainThread([&order, name] { order.emplace_back(name); });
        }
    });
    // Joining first means that both functions are queued before the frame starts, and that order
    // is never touched by two threads at once.
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs on the posting thread";
    director->stepFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "timer"}));
    director->stepFrame();
    // The second frame adds only the timer's entry to the three already there.
    EXPECT_EQ(order.size(), 4u) << "each posted function runs once";
}

} // namespace
} // namespace enginetest
