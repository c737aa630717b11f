// Lists that change while they are being walked: listeners, timers, actions and children that
// are removed or added from inside the very callback, step or draw that walks them.
#include "EngineTestSupport.h"

#include "engine/actions/Actions.h"
#include "engine/input/EventDispatcher.h"

namespace enginetest {
namespace {

using namespace engine;
using Log = std::vector<std::string>;
using DispatchMutationTest = SceneTest;

TEST_F(DispatchMutationTest, ListenersRemovedOrAddedDuringADispatch) {
    auto* dispatcher = director->getEventDispatcher();
    Log heard;
    std::vector<RefPtr<TouchListener>> l(4);
    RefPtr<TouchListener> added;
    for (int i = 0; i < 4; ++i) {
        l[i] = TouchListener::create();
        l[i]->onTouchBegan = [&heard, i](Touch*) {
            heard.push_back(std::to_string(i));
            return false;
        };
        // Equal priorities are called in the order of adding, so the index is also the place in
        // the walk and each change below hits a known spot.
        dispatcher->addEventListenerWithFixedPriority(l[i], -1);
    }
    // 1 removes itself and adds a listener; 2 removes the one after it.
    l[1]->onTouchBegan = [&](Touch*) {
        heard.push_back("1");
        // `l[1]` keeps its own reference, so the listener and the callback now running outlive the
        // removal.
        dispatcher->removeEventListener(l[1]);
        added = TouchListener::create();
        added->onTouchBegan = [&](Touch*) {
            heard.push_back("added");
            return false;
        };
        dispatcher->addEventListenerWithFixedPriority(added, -1);
        return false;
    };
    l[2]->onTouchBegan = [&](Touch*) {
        heard.push_back("2");
        // Listener 3 is next in line but not yet called, so it must drop out of this dispatch and
        // not just the next one.
        dispatcher->removeEventListener(l[3]);
        return false;
    };
    dispatcher->touchBegan(1, {0.f, 0.f});
    EXPECT_EQ(heard, (Log{"0", "1", "2"})) << "none repeated; a removed one is not called";
    heard.clear();
    dispatcher->touchBegan(2, {0.f, 0.f});
    // The listener added during the first touch is heard from the second on, behind the older
    // ones.
    EXPECT_EQ(heard, (Log{"0", "2", "added"}));

    // The same for named events: a listener that removes itself.
    heard.clear();
    // Declared before it is assigned so that the callback can capture it by reference and remove
    // itself.
    RefPtr<CustomListener> self;
    self = CustomListener::create("e", [&](void*) {
        heard.push_back("self");
        dispatcher->removeEventListener(self);
    });
    auto after = CustomListener::create("e", [&](void*) { heard.push_back("after"); });
    dispatcher->addEventListenerWithFixedPriority(self, 1);
    dispatcher->addEventListenerWithFixedPriority(after, 1);
    dispatcher->dispatchCustomEvent("e");
    dispatcher->dispatchCustomEvent("e");
    // "after" is heard both times, so the removal just ahead of it in the list did not make the
    // first walk skip it.
    EXPECT_EQ(heard, (Log{"self", "after", "after"}));
}

TEST_F(DispatchMutationTest, TimersCancelledOrAddedByATimer) {
    auto n = addNode();
    auto m = addNode();
    int frame = 0;
    Log fired;
    // `frame` is captured by reference and is also the loop variable below, so "a@1" means that
    // timer a fired in frame 1.
    auto record = [&](const std::string& what) { fired.push_back(what + "@" + std::to_string(frame)); };
    n->schedule(
        [&](float) {
            record("a");
            if (frame == 1) {
                n->unschedule("b");          // due in this frame, later in the list
                m->unscheduleAllCallbacks(); // another target
                n->schedule([&](float) { record("new"); }, 0.f, "new");
            }
        },
        0.f, "a");
    n->schedule([&](float) { record("b"); }, 0.f, "b");
    m->schedule([&](float) { record("m"); }, 0.f, "m");
    n->schedule([&](float) { record("c"); }, 0.f, "c");
    for (frame = 1; frame <= 2; ++frame) {
        director->stepFrame();
    }
    // Timers b and m were due in frame 1 after a, and never fire. Timer c stands behind both in
    // the list and must still get its turn in that frame.
    EXPECT_EQ(fired, (Log{"a@1", "c@1", "a@2", "c@2", "new@2"}))
        << "an added timer first runs in the next frame";
}

TEST_F(DispatchMutationTest, NodesRemovedByActionsWhileTheActionsStep) {
    auto parent = addNode();
    bool selfDeleted = false, victimDeleted = false;
    int after = 0;
    auto mover = addNode(parent);
    // A bystander that shows up skipped or doubled steps: 60 pixels in 0.1 s is 10 a frame, so it
    // must stand at 30 after three frames.
    mover->runAction(MoveBy::create(0.1f, {60.f, 0.f}));
    {
        // Removes itself through a call, then would go on.
        auto self = Tracked::create(&selfDeleted);
        // The local RefPtr ends with this block, which leaves the parent holding the node, so
        // removing it from the parent can delete it.
        parent->addChild(self);
        // The call captures a raw pointer because a RefPtr inside the node's own action would be
        // one more reference to the node and could keep it alive.
        Node* raw = self.get();
        self->runAction(Sequence::create(Delay::create(0.05f),
                                         Call::create([raw] { raw->removeFromParent(); }),
                                         Call::create([&] { ++after; })));
        // Removes a node whose own actions come later in the same frame.
        auto killer = addNode(parent);
        auto victim = Tracked::create(&victimDeleted);
        parent->addChild(victim);
        Node* victimRaw = victim.get();
        killer->runAction(Sequence::create(Delay::create(0.05f),
                                           Call::create([victimRaw] { victimRaw->removeFromParent(); })));
        // This action never ends by itself, so only the removal can stop it.
        victim->runAction(RepeatForever::create(MoveBy::create(0.01f, {1.f, 0.f})));
    }
    // The delays of 0.05 s last three frames at 60 a second, so both removals fall in the last of
    // these steps.
    steps(3);
    EXPECT_TRUE(selfDeleted);
    EXPECT_TRUE(victimDeleted);
    // The sequence stops with its node: the call after the removal never runs.
    EXPECT_EQ(after, 0);
    EXPECT_NEAR(mover->getPositionX(), 30.f, 1e-3f) << "other nodes' actions neither skipped nor repeated";
    steps(3);
    // Six frames complete the 0.1 s, and a finished move lands exactly on its target, so no
    // tolerance is needed.
    EXPECT_EQ(mover->getPositionX(), 60.f);
}

TEST_F(DispatchMutationTest, NodesPausedOrResumedByActionsWhileTheActionsStep) {
    // One pixel a frame each; they step in the order they first ran an action.
    auto twin = addNode();
    auto caller = addNode();
    auto victim = addNode();
    auto sleeper = addNode();
    twin->runAction(MoveBy::create(1.f, {60.f, 0.f}));
    // A negative start value shows a call that never ran; the ASSERT_GT below would then stop the
    // test.
    float twinAtCall = -1.f;
    caller->runAction(Sequence::create(Delay::create(0.05f), Call::create([&] {
                                           // The twin steps before the caller, so its position
                                           // already includes this frame's move.
                                           twinAtCall = twin->getPositionX();
                                           victim->pause();
                                           sleeper->resume();
                                       })));
    victim->runAction(MoveBy::create(1.f, {60.f, 0.f}));
    sleeper->runAction(MoveBy::create(1.f, {60.f, 0.f}));
    sleeper->pause();
    steps(8);
    ASSERT_GT(twinAtCall, 0.f);
    // With the call in frame 3, the twin stands at 3 pixels while the victim, whose turn comes
    // after the caller, has made 2 steps and stays at 2.
    EXPECT_NEAR(victim->getPositionX(), twinAtCall - 1.f, 1e-3f) << "paused before its turn in that frame";
    // By the same count the twin ends at 8 after eight frames and the sleeper at 8 - 3 = 5, having
    // moved in frames 4 to 8 only.
    EXPECT_NEAR(sleeper->getPositionX(), twin->getPositionX() - twinAtCall, 1e-3f)
        << "resumed from the next frame on";
}

TEST_F(DispatchMutationTest, ChildrenRemovedOrAddedDuringAVisit) {
    Log drawn;
    auto parent = addNode();
    std::vector<RefPtr<Probe>> p;
    for (const char* name : {"a", "b", "c", "d"}) {
        p.push_back(Probe::create(name, &drawn));
        parent->addChild(p.back());
    }
    // Returns a copy of the names drawn in one render, since the next call clears `drawn`.
    auto frame = [&] {
        drawn.clear();
        director->render();
        return drawn;
    };
    // "a" takes itself out while it is drawn; "b" removes "c", which was not drawn yet.
    p[0]->onDraw = [&] { p[0]->removeFromParent(); };
    p[1]->onDraw = [&] {
        p[1]->onDraw = nullptr;
        p[2]->removeFromParent();
        parent->addChild(Probe::create("e", &drawn));
    };
    // "c" drops out of the very pass in which it is removed, while "d" behind it is still reached.
    EXPECT_EQ(frame(), (Log{"a", "b", "d"})) << "no sibling skipped or repeated";
    EXPECT_EQ(frame(), (Log{"b", "d", "e"})) << "a child added during a visit shows from the next frame";
}

} // namespace
} // namespace enginetest
