/*
 * Runs engine actions on real nodes, one frame at a time, and checks both the values they leave
 * and the frame in which things happen. Tests add a node, give it an action, step the director and
 * then compare. The expected numbers rest on 60 frames a second, so 0.1 seconds is six frames.
 * Tables of cases cover single actions and composites; the later tests deal with joins, removal,
 * tags, clones and actions started during a step. Since the scene is shared within a test, the
 * looping tests remove their nodes before the next round.
 */
#include "EngineTestSupport.h"

#include "engine/actions/Actions.h"

#include <functional>

namespace enginetest {
namespace {

using namespace engine;
using ActionTest = SceneTest;

// The properties actions change, compared exactly.
struct State {
    Vec2 position;
    float scaleX = 1.f, scaleY = 1.f, rotation = 0.f;
    std::uint8_t opacity = 255;
    bool visible = true;
    // Exact float comparison is intended: an action must land on its end value, not close to it.
    bool operator==(const State&) const = default;

    static State of(const Node& n) {
        return {n.getPosition(), n.getScaleX(),  n.getScaleY(),
                n.getRotation(), n.getOpacity(), n.isVisible()};
    }
    void applyTo(Node& n) const {
        n.setPosition(position);
        n.setScale(scaleX, scaleY);
        n.setRotation(rotation);
        n.setOpacity(opacity);
        n.setVisible(visible);
    }
};

struct EndCase {
    const char* name;
    // A factory, so the action is created when its case runs and not while the table is built.
    std::function<RefPtr<Action>()> make;
    State start;
    State end;
};

// These helpers fill the leading members and leave the others at their defaults, so a case names
// just the property it is about. The order of State's members must not change without them.
State at(Vec2 p) {
    return {p};
}
State scaled(float sx, float sy) {
    return {{}, sx, sy};
}
State rotated(float r) {
    return {{}, 1.f, 1.f, r};
}
State faded(std::uint8_t o) {
    return {{}, 1.f, 1.f, 0.f, o};
}

TEST_F(ActionTest, IntervalActionsEndExactlyOnTheirLastFrame) {
    // Two control points, then the end point. The table's lambdas hold this by reference, so it
    // has to outlive them. For "by" the points are relative: a start of (10, 10) plus (40, 0) ends
    // at (50, 10).
    const BezierPath path{{10.f, 40.f}, {30.f, 40.f}, {40.f, 0.f}};
    const EndCase cases[] = {
        {"move to",
         [] {
             return MoveTo::create(0.1f, {30.f, 40.f});
         },
         at({10.f, 10.f}), at({30.f, 40.f})},
        {"move by",
         [] {
             return MoveBy::create(0.1f, {30.f, 40.f});
         },
         at({10.f, 10.f}), at({40.f, 50.f})},
        {"bezier to", [&] { return BezierTo::create(0.1f, path); }, at({10.f, 10.f}), at({40.f, 0.f})},
        {"bezier by", [&] { return BezierBy::create(0.1f, path); }, at({10.f, 10.f}), at({50.f, 10.f})},
        {"scale to", [] { return ScaleTo::create(0.1f, 2.f, 3.f); }, scaled(1.f, 1.f), scaled(2.f, 3.f)},
        {"scale by", [] { return ScaleBy::create(0.1f, 2.f); }, scaled(1.5f, 0.5f), scaled(3.f, 1.f)},
        {"rotate to", [] { return RotateTo::create(0.1f, 90.f); }, rotated(30.f), rotated(90.f)},
        {"rotate by", [] { return RotateBy::create(0.1f, 360.f); }, rotated(30.f), rotated(390.f)},
        {"fade to", [] { return FadeTo::create(0.1f, 100); }, faded(255), faded(100)},
        {"fade in", [] { return FadeIn::create(0.1f); }, faded(20), faded(255)},
        {"fade out", [] { return FadeOut::create(0.1f); }, faded(200), faded(0)},
        {"delay", [] { return Delay::create(0.1f); }, at({5.f, 5.f}), at({5.f, 5.f})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = addNode();
        c.start.applyTo(*n);
        n->runAction(c.make());
        steps(5);
        // Five of six frames have passed, so the action must still be there.
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        // The delay case changes nothing, so its state equals the end from the start and cannot be
        // tested for arriving early.
        if (!(c.start == c.end)) {
            EXPECT_FALSE(State::of(*n) == c.end) << "not there before the 6th frame";
        }
        director->stepFrame();
        // The action must be gone in the same frame that sets its end value, not one frame later.
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        EXPECT_TRUE(State::of(*n) == c.end);
        n->removeFromParent();
    }
}

TEST_F(ActionTest, InBetweenValuesFollowTheCurve) {
    auto n = addNode();
    n->runAction(MoveTo::create(0.1f, {60.f, 30.f}));
    // Three of six frames is half way: 60 and 30 become 30 and 15.
    steps(3);
    EXPECT_NEAR(n->getPositionX(), 30.f, 1e-3f);
    EXPECT_NEAR(n->getPositionY(), 15.f, 1e-3f);

    // Cubic Bezier at t = 1/2: (P0 + 3 C1 + 3 C2 + E) / 8.
    n->setPosition(0.f, 0.f);
    // With P0 at the origin, x is (0 + 0 + 240 + 80) / 8 = 40 and y is (0 + 240 + 240 + 0) / 8 =
    // 60.
    n->runAction(BezierBy::create(0.1f, {{0.f, 80.f}, {80.f, 80.f}, {80.f, 0.f}}));
    steps(3);
    EXPECT_NEAR(n->getPositionX(), 40.f, 1e-3f);
    EXPECT_NEAR(n->getPositionY(), 60.f, 1e-3f);

    std::vector<float> values;
    n->runAction(FloatTween::create(0.1f, 0.f, 60.f, [&](float v) { values.push_back(v); }));
    // Two frames more than the tween needs, so a call after its end would show up as a seventh
    // value.
    steps(8);
    ASSERT_EQ(values.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(values[i], 10.f * (i + 1), 1e-3f);
    }
    // The last value is compared exactly, while those on the way may carry rounding.
    EXPECT_EQ(values.back(), 60.f);
}

struct ChainCase {
    const char* name;
    std::function<RefPtr<Action>(std::function<void()> mark)> make;
    int frames;
    // The numbers of the frames in which the callback ran, counted from 1; a frame appears once
    // for each call.
    std::vector<int> marks;
};

TEST_F(ActionTest, CompositesLoseNoFrameAtTheirJoins) {
    const ChainCase cases[] = {
        {"delay then call",
         [](auto mark) { return Sequence::create(Delay::create(0.1f), Call::create(mark)); },
         10,
         {6}},
        {"instants take no time",
         [](auto mark) {
             // The first call happens in frame 1 along with the start of the delay, so the second
             // still falls in frame 6 and not 7.
             return Sequence::create(Call::create(mark), Delay::create(0.1f), Call::create(mark));
         },
         10,
         {1, 6}},
        {"leftover time carries over",
         [](auto mark) {
             // 0.07 seconds is 4.2 frames, so the laps end at 4.2, 8.4 and 12.6 and the calls come
             // in frames 5, 9 and 13. Dropping the leftover at each join would give 5, 10 and 15.
             return Repeat::create(Sequence::create(Delay::create(0.07f), Call::create(mark)), 3);
         },
         20,
         {5, 9, 13}},
        {"forever",
         [](auto mark) {
             // 30 frames hold exactly five laps of six.
             return RepeatForever::create(Sequence::create(Delay::create(0.1f), Call::create(mark)));
         },
         30,
         {6, 12, 18, 24, 30}},
        {"nested",
         [](auto mark) {
             // Two laps of three frames call in frames 3 and 6; the delay of six more frames puts
             // the last call in frame 12.
             return Sequence::create(
                 Repeat::create(Sequence::create(Delay::create(0.05f), Call::create(mark)), 2),
                 Delay::create(0.1f), Call::create(mark));
         },
         20,
         {3, 6, 12}},
        {"zero-length repeat plays at once",
         [](auto mark) { return Repeat::create(Call::create(mark), 3); },
         3,
         {1, 1, 1}},
        {"zero-length forever plays once a frame",
         [](auto mark) { return RepeatForever::create(Call::create(mark)); },
         3,
         {1, 2, 3}},
        {"no repeat", [](auto mark) { return Repeat::create(Call::create(mark), 0); }, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = addNode();
        // Captured by reference and also used as the loop counter, so the callback records the
        // frame being stepped. A call made inside runAction itself would record 0.
        int frame = 0;
        std::vector<int> marks;
        n->runAction(c.make([&] { marks.push_back(frame); }));
        for (frame = 1; frame <= c.frames; ++frame) {
            director->stepFrame();
        }
        EXPECT_EQ(marks, c.marks);
        n->removeFromParent();
    }
}

TEST_F(ActionTest, EachPartOfASequenceStartsWhereThePreviousOneLeftTheNode) {
    auto n = addNode();
    n->runAction(Sequence::create(MoveBy::create(0.1f, {60.f, 0.f}), MoveTo::create(0.1f, {60.f, 60.f}),
                                  MoveBy::create(0.05f, {-30.f, 0.f})));
    // At each join the next part has just begun (at progress zero, give or take float rounding).
    steps(6);
    EXPECT_NEAR(n->getPositionY(), 0.f, 1e-3f);
    // Exact, because the first move ended in this frame and the second has 60 as its target in x
    // as well.
    EXPECT_EQ(n->getPositionX(), 60.f);
    director->stepFrame();
    EXPECT_NEAR(n->getPositionY(), 10.f, 1e-3f) << "one frame of the second move: none lost, none extra";
    steps(5);
    EXPECT_EQ(n->getPositionY(), 60.f);
    EXPECT_NEAR(n->getPositionX(), 60.f, 1e-3f);
    // 0.05 seconds is three frames, which take x from 60 to 30.
    steps(3);
    EXPECT_EQ(n->getPosition(), Vec2(30.f, 60.f));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    // A forever ping-pong comes back to its start on every lap.
    n->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.1f, {60.f, 0.f}), MoveBy::create(0.1f, {-60.f, 0.f}))));
    // A lap is 12 frames, so this is 50 laps. The wider tolerance allows for rounding that adds up
    // over them.
    steps(12 * 50);
    EXPECT_NEAR(n->getPositionX(), 30.f, 1e-2f);
    // Half a lap further the node is at the far end, 30 + 60 = 90.
    steps(6);
    EXPECT_NEAR(n->getPositionX(), 90.f, 1e-2f);
}

TEST_F(ActionTest, InstantActions) {
    auto parent = addNode();
    auto n = addNode(parent);
    n->runAction(Sequence::create(Hide::create(), Delay::create(0.05f), Show::create()));
    director->stepFrame();
    EXPECT_FALSE(n->isVisible());
    // Frame 3 ends the delay of 0.05 seconds, and Show runs in that same frame.
    steps(2);
    EXPECT_TRUE(n->isVisible());

    int after = 0, timer = 0;
    n->schedule([&](float) { ++timer; }, 0.f, "t");
    // A second, long action on the node, to show that removal ends more than the sequence that
    // asked for it.
    n->runAction(MoveBy::create(1.f, {100.f, 0.f}));
    n->runAction(
        Sequence::create(Delay::create(0.05f), RemoveSelf::create(), Call::create([&] { ++after; })));
    steps(5);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(after, 0) << "removal with cleanup stops the rest of the sequence";
    // Called in frames 1 to 3. The node is removed in frame 3, after the timer's turn, and the two
    // frames that follow add nothing.
    EXPECT_EQ(timer, 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(n->isScheduled("t"));

    // Without cleanup the node keeps its actions (paused while it is out of the scene).
    auto kept = addNode(parent);
    kept->runAction(Sequence::create(RemoveSelf::create(false), MoveBy::create(0.1f, {60.f, 0.f})));
    director->stepFrame();
    EXPECT_EQ(kept->getParent(), nullptr);
    // The sequence is still held, with its move yet to play.
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    auto n = addNode();
    int calls = 0;
    auto mark = [&] { ++calls; };
    // One action with tag 1 and two with tag 2, so that stopping one and stopping all give
    // different counts.
    for (int tag : {1, 2, 2}) {
        auto a = Sequence::create(Delay::create(0.1f), Call::create(mark));
        a->setTag(tag);
        n->runAction(a);
    }
    EXPECT_EQ(n->getActionByTag(2)->getTag(), 2);
    EXPECT_EQ(n->getActionByTag(3), nullptr);
    n->stopActionByTag(2);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u) << "stops the first with the tag only";
    n->stopAllActionsByTag(2);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    steps(10);
    // The action with tag 1 is the one left, and it makes the single call.
    EXPECT_EQ(calls, 1);

    n->runAction(Sequence::create(Delay::create(0.1f), Call::create(mark)));
    // Half of the delay, so the call is still ahead when the actions are stopped.
    steps(3);
    n->stopAllActions();
    steps(10);
    EXPECT_EQ(calls, 1) << "a stopped sequence never reaches its later parts";
}

TEST_F(ActionTest, ClonesAreFreshCopiesWithTheSameTag) {
    auto a = addNode();
    auto b = addNode();
    auto original = Sequence::create(MoveBy::create(0.1f, {60.f, 0.f}), RotateBy::create(0.1f, 90.f));
    original->setTag(7);
    a->runAction(original);
    steps(3);
    // Cloned while the original is half way through its first move; the copy must start from the
    // beginning and not from there.
    auto copy = original->clone();
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getTarget(), nullptr);
    b->runAction(copy);
    // The copy needs exactly these 12 frames, and the original, 3 frames ahead, is finished by
    // then too.
    steps(12);
    for (Node* n : {a.get(), b.get()}) {
        EXPECT_EQ(n->getPosition(), Vec2(60.f, 0.f));
        EXPECT_EQ(n->getRotation(), 90.f);
    }

    // The same instance cannot run twice at once (misuse: an assertion, refused in release builds).
    auto running = RepeatForever::create(Delay::create(1.f));
    a->runAction(running);
    // In debug builds the statement runs in a child process that is expected to die, so this
    // process is left as it was. In release builds it runs here and has to return without starting
    // the action. The two checks below hold either way.
    EXPECT_DEBUG_DEATH(b->runAction(running), "running already");
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(running->getTarget(), a.get());
}

TEST_F(ActionTest, ActionsStartedWhileActionsStepWaitForTheNextFrame) {
    // Whether the new action's node comes before or after the starting one in the frame.
    for (bool laterNode : {false, true}) {
        SCOPED_TRACE(laterNode ? "later node" : "earlier node");
        auto first = addNode();
        first->runAction(Delay::create(10.f)); // makes `first` the earlier node of the frame
        auto second = addNode();
        second->runAction(Delay::create(10.f));
        Node* starter = laterNode ? first.get() : second.get();
        Node* other = laterNode ? second.get() : first.get();
        int frame = 1, markedIn = 0;
        // Both lambdas capture locals by reference, so they must have run before this round ends.
        // If the new action ran in the frame that started it, markedIn would be 1.
        starter->runAction(Call::create([&] { other->runAction(Call::create([&] { markedIn = frame; })); }));
        for (; frame <= 3; ++frame) {
            director->stepFrame();
        }
        // Frame 2 in both rounds, so the result does not depend on the order of the nodes.
        EXPECT_EQ(markedIn, 2);
        // The delays of 10 seconds are still running, so both nodes are taken out to leave the
        // next round's order clear.
        first->removeFromParent();
        second->removeFromParent();
    }
}

} // namespace
} // namespace enginetest
