/*
 * Feeds synthetic touches to the director's event dispatcher and compares what the widgets report
 * with an expected list. Widgets built by the fixture's helper append their phases and clicks to
 * one shared log, so a test that runs several cases clears it before each. The touch tests need no
 * frame between adding a widget and pressing it. The layout tests at the end also look at the draw
 * list, which they read after stepping a frame.
 */
#include "engine/ui/Widget.h"
#include "engine/core/Director.h"
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

const char* phaseName(Widget::TouchEventType type) {
    switch (type) {
    case Widget::TouchEventType::Began:
        return "began";
    case Widget::TouchEventType::Moved:
        return "moved";
    case Widget::TouchEventType::Ended:
        return "ended";
    case Widget::TouchEventType::Cancelled:
        return "cancelled";
    }
    // Reached only by a value that is none of the enumerators above.
    return "?";
}

// Gives each test a running scene and an empty log; the director is destroyed afterwards, so no
// press or listener carries over to the next test.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = Scene::create();
        Director::getInstance()->runWithScene(m_scene.get());
        Director::getInstance()->stepFrame();
    }
    void TearDown() override {
        // The fixture's reference goes first, so that it does not keep the scene alive after the
        // director is gone.
        m_scene.reset();
        Director::destroyInstance();
    }

    EventDispatcher& input() { return *Director::getInstance()->getEventDispatcher(); }

    // A touch-enabled widget over `box` (parent space) that logs "<name>:<phase>" and "<name>:click".
    RefPtr<Widget> addWidget(const std::string& name, const Rect& box, Node* parent = nullptr) {
        RefPtr<Widget> w = Widget::create();
        w->setPosition(box.origin);
        w->setContentSize(box.size);
        w->setTouchEnabled(true);
        // The name is captured by value because the parameter is a reference that may be gone when
        // a touch arrives. Capturing the fixture means that the widget must not be touched after
        // the test ends.
        w->setTouchEventCallback([this, name](Widget*, Widget::TouchEventType type) {
            m_log.push_back(name + ":" + phaseName(type));
        });
        w->setClickCallback([this, name](Widget*) { m_log.push_back(name + ":click"); });
        (parent ? parent : m_scene.get())->addChild(w.get());
        // The caller shares ownership with the parent; a test that wants the scene as sole owner
        // resets this pointer.
        return w;
    }

    RefPtr<Scene> m_scene;
    // What the callbacks reported, in the order they ran.
    std::vector<std::string> m_log;
};

using Log = std::vector<std::string>;

TEST_F(WidgetTest, PressPhasesAndReleaseInsideOrOutside) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        bool cancelTouch;
        Log expected;
        // Read while the finger is still down, before the lift or the cancel.
        bool highlightedAfterMoves;
    };
    // The widget spans 100 to 200 on both axes, so the second point lies 100 to the right of its
    // edge.
    const Vec2 inside(150, 150), outside(300, 150);
    // Where the finger lifts decides the end: outside gives cancelled and no click, and coming
    // back inside restores both the highlight and the click. The move that leaves the box is still
    // reported as moved.
    const Case cases[] = {
        {"tap", {}, false, {"w:began", "w:ended", "w:click"}, true},
        {"slide off and lift", {outside}, false, {"w:began", "w:moved", "w:cancelled"}, false},
        {"slide off and back",
         {outside, inside},
         false,
         {"w:began", "w:moved", "w:moved", "w:ended", "w:click"},
         true},
        {"touch cancelled", {}, true, {"w:began", "w:cancelled"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        RefPtr<Widget> w = addWidget("w", Rect(100, 100, 100, 100));
        input().touchBegan(1, inside);
        EXPECT_TRUE(w->isHighlighted());
        for (Vec2 p : c.moves) {
            input().touchMoved(1, p);
        }
        EXPECT_EQ(w->isHighlighted(), c.highlightedAfterMoves);
        // The finger goes up where it last was; without moves that is the point of the press.
        const Vec2 last = c.moves.empty() ? inside : c.moves.back();
        if (c.cancelTouch) {
            input().touchCancelled(1, last);
        } else {
            input().touchEnded(1, last);
        }
        EXPECT_EQ(m_log, c.expected);
        EXPECT_FALSE(w->isHighlighted());
        w->removeFromParent();
    }
}

// Each case leaves the widget unable to take the touch, which then reaches the catcher behind it.
TEST_F(WidgetTest, TouchesThatMissReachWhatLiesBehind) {
    struct Case {
        const char* name;
        // Makes the widget miss the touch, through the widget itself or through its parent. The
        // lambdas in the table capture nothing, so they convert to this plain function pointer.
        void (*spoil)(Widget* w, Node* holder);
        Vec2 at;
    };
    // The first point is one unit left of the edge at 100. The zero-size case touches the widget's
    // own origin, so an empty box must not contain even that point.
    const Case cases[] = {
        {"outside the box", [](Widget*, Node*) {}, Vec2(99, 150)},
        {"touch disabled", [](Widget* w, Node*) { w->setTouchEnabled(false); }, Vec2(150, 150)},
        {"disabled", [](Widget* w, Node*) { w->setEnabled(false); }, Vec2(150, 150)},
        {"hidden ancestor", [](Widget*, Node* holder) { holder->setVisible(false); }, Vec2(150, 150)},
        {"zero size", [](Widget* w, Node*) { w->setContentSize(Size(0, 0)); }, Vec2(100, 100)},
        {"not in the scene", [](Widget* w, Node*) { w->removeFromParent(); }, Vec2(150, 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        // Added before the holder, so it lies behind, and large enough to contain every point in
        // the table.
        RefPtr<Widget> catcher = addWidget("behind", Rect(0, 0, 720, 1280));
        RefPtr<Node> holder = Node::create();
        m_scene->addChild(holder.get());
        RefPtr<Widget> w = addWidget("w", Rect(100, 100, 100, 100), holder.get());
        c.spoil(w.get(), holder.get());
        input().touchBegan(1, c.at);
        input().touchEnded(1, c.at);
        EXPECT_EQ(m_log, (Log{"behind:began", "behind:ended", "behind:click"}));
        m_scene->removeAllChildren();
    }
}

TEST_F(WidgetTest, HitTestFollowsTheTransformOfTheAncestors) {
    RefPtr<Node> parent = Node::create();
    parent->setPosition(200, 200);
    parent->setScale(2.f);
    m_scene->addChild(parent.get());
    // By hand: 200 + 2 * 10 = 220 for the near corner, and 2 * 20 = 40 more for the far one. With
    // the scale ignored the box would end at 230 and the first point would miss.
    RefPtr<Widget> w = addWidget("w", Rect(10, 10, 20, 20), parent.get());
    // World box: (220, 220) to (260, 260).
    EXPECT_TRUE(w->hitTest(Vec2(221, 259)));
    // Each miss is one unit past an edge on one axis and in the middle of the box on the other.
    EXPECT_FALSE(w->hitTest(Vec2(219, 240)));
    EXPECT_FALSE(w->hitTest(Vec2(240, 261)));
}

TEST_F(WidgetTest, TopMostWidgetHearsFirstAndSwallowingHidesTheTouch) {
    struct Case {
        bool topSwallows;
        bool bottomAddedLastWithLowerZ;
        Log expected;
    };
    const Case cases[] = {
        {true, false, {"top:began"}},
        {false, false, {"top:began", "bottom:began"}},
        // Drawing order, not arrival, decides: a later sibling with a lower z-order is beneath.
        {true, true, {"top:began"}},
    };
    for (const Case& c : cases) {
        m_log.clear();
        RefPtr<Widget> top;
        RefPtr<Widget> bottom;
        if (c.bottomAddedLastWithLowerZ) {
            top = addWidget("top", Rect(0, 0, 100, 100));
            bottom = addWidget("bottom", Rect(50, 50, 100, 100));
            // Added last, it would otherwise be drawn over its sibling; the negative order puts it
            // beneath.
            bottom->setLocalZOrder(-1);
        } else {
            bottom = addWidget("bottom", Rect(50, 50, 100, 100));
            top = addWidget("top", Rect(0, 0, 100, 100));
        }
        top->setSwallowTouches(c.topSwallows);
        // Inside both boxes: one spans 0 to 100, the other 50 to 150.
        input().touchBegan(1, Vec2(75, 75));
        EXPECT_EQ(m_log, c.expected);
        // Ends the press so that finger 1 is free again for the next case.
        input().touchCancelled(1, Vec2(75, 75));
        m_scene->removeAllChildren();
    }
}

// The widget must survive its own callbacks; the address sanitizer checks the rest.
TEST_F(WidgetTest, CallbacksMayRemoveTheWidget) {
    for (auto phase : {Widget::TouchEventType::Began, Widget::TouchEventType::Ended}) {
        m_log.clear();
        RefPtr<Widget> w = addWidget("w", Rect(0, 0, 100, 100));
        // Replaces the helper's callback, so the log holds bare phase names here.
        w->setTouchEventCallback([this, phase](Widget* self, Widget::TouchEventType type) {
            m_log.push_back(phaseName(type));
            if (type == phase) {
                self->removeFromParent();
            }
        });
        w->setClickCallback([this](Widget*) { m_log.push_back("click"); });
        w.reset(); // only the scene owns it now
        input().touchBegan(1, Vec2(50, 50));
        input().touchEnded(1, Vec2(50, 50));
        if (phase == Widget::TouchEventType::Began) {
            EXPECT_EQ(m_log, (Log{"began"})); // gone with the finger still down
        } else {
            // Removal during ended does not suppress the click, so the widget has to stay alive
            // until that second callback has returned, although the scene has let go of it.
            EXPECT_EQ(m_log, (Log{"began", "ended", "click"}));
        }
        EXPECT_EQ(m_scene->getChildrenCount(), 0u);
    }
    // The same with removal inside the click callback, again with the scene as the only owner.
    RefPtr<Widget> w = addWidget("w", Rect(0, 0, 100, 100));
    w->setClickCallback([](Widget* self) { self->removeFromParent(); });
    w.reset();
    input().touchBegan(1, Vec2(50, 50));
    input().touchEnded(1, Vec2(50, 50));
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
}

TEST_F(WidgetTest, DisablingDuringAPressCancelsItAtTheNextEvent) {
    struct Case {
        const char* name;
        void (*disable)(Widget*);
        bool moveAfter;
        Log expected;
    };
    // The cancel is reported once. In the moved case it takes the place of the move, and the lift
    // that follows adds nothing.
    const Case cases[] = {
        {"disabled, lifted", [](Widget* w) { w->setEnabled(false); }, false, {"w:began", "w:cancelled"}},
        {"touch off, lifted",
         [](Widget* w) { w->setTouchEnabled(false); },
         false,
         {"w:began", "w:cancelled"}},
        {"disabled, moved", [](Widget* w) { w->setEnabled(false); }, true, {"w:began", "w:cancelled"}},
        {"hidden, lifted", [](Widget* w) { w->setVisible(false); }, false, {"w:began", "w:cancelled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        RefPtr<Widget> w = addWidget("w", Rect(0, 0, 100, 100));
        // The callback keeps its own copy of the function pointer instead of referring to the
        // table row.
        auto disable = c.disable;
        w->setTouchEventCallback([this, disable](Widget* self, Widget::TouchEventType type) {
            m_log.push_back(std::string("w:") + phaseName(type));
            if (type == Widget::TouchEventType::Began) {
                disable(self);
            }
        });
        input().touchBegan(1, Vec2(50, 50));
        if (c.moveAfter) {
            input().touchMoved(1, Vec2(60, 50));
        }
        // Still inside the box, so the cancel can only come from the widget's changed state, not
        // from the position.
        input().touchEnded(1, Vec2(60, 50));
        EXPECT_EQ(m_log, c.expected);
        m_scene->removeAllChildren();
    }
}

TEST_F(WidgetTest, OneFingerAtATimeAndBackAfterReadding) {
    RefPtr<Widget> w = addWidget("w", Rect(0, 0, 100, 100));
    input().touchBegan(1, Vec2(10, 10));
    input().touchBegan(2, Vec2(20, 20)); // not claimed: the widget follows finger 1
    input().touchEnded(2, Vec2(20, 20));
    input().touchEnded(1, Vec2(10, 10));
    EXPECT_EQ(m_log, (Log{"w:began", "w:ended", "w:click"}));

    // Removal with cleanup drops the listener; entering the scene again registers it anew.
    w->removeFromParent();
    // The test's own reference kept the widget alive while it had no parent.
    m_scene->addChild(w.get());
    m_log.clear();
    input().touchBegan(1, Vec2(10, 10));
    input().touchEnded(1, Vec2(10, 10));
    EXPECT_EQ(m_log, (Log{"w:began", "w:ended", "w:click"}));
}

// --- Layout ---------------------------------------------------------------------------------

TEST_F(WidgetTest, LayoutFillFadesWithTheLayoutAndItsChildren) {
    RefPtr<Layout> layout = Layout::create();
    layout->setContentSize(Size(100, 50));
    layout->setPosition(10, 20);
    layout->setBackgroundColor(Color3B(0, 0, 0), 200);
    layout->setOpacity(128);
    RefPtr<Layout> child = Layout::create();
    child->setContentSize(Size(10, 10));
    child->setBackgroundColor(Color3B(255, 0, 0));
    layout->addChild(child.get());
    m_scene->addChild(layout.get());
    Director::getInstance()->stepFrame();

    // Kept as a reference and read again after the next frame, so it shows the new contents
    // without being fetched anew.
    const DrawList& list = Director::getInstance()->getDrawList();
    // Four vertices for each fill, the layout's before its child's. Vertices 0 and 2 are opposite
    // corners: (10, 20) plus the size 100 x 50 gives (110, 70).
    ASSERT_EQ(list.vertices().size(), 8u);
    EXPECT_EQ(list.vertices()[0].position, Vec2(10, 20));
    EXPECT_EQ(list.vertices()[2].position, Vec2(110, 70));
    // Fill opacity times layout opacity: 200 * 128 / 255 is 100 in whole numbers.
    EXPECT_EQ(list.vertices()[0].color, Color4B(0, 0, 0, 200 * 128 / 255));
    EXPECT_EQ(list.vertices()[4].color, Color4B(255, 0, 0, 128)); // opacity cascades by default
    EXPECT_EQ(list.commands()[0].texture, nullptr);

    layout->removeBackgroundColor();
    Director::getInstance()->stepFrame();
    // Only the child's fill is left; it does not depend on its parent having one.
    EXPECT_EQ(list.vertices().size(), 4u);
}

TEST_F(WidgetTest, ClippingLayoutClipsDrawingAndTouches) {
    RefPtr<Layout> layout = Layout::create();
    layout->setContentSize(Size(100, 100));
    layout->setPosition(100, 100);
    layout->setClippingEnabled(true);
    m_scene->addChild(layout.get());
    RefPtr<Layout> child = Layout::create();
    child->setBackgroundColor(Color3B::white());
    // Twice as wide as the clipping parent: in the scene it covers x 100 to 300, of which 100 to
    // 200 stays visible.
    child->setContentSize(Size(200, 50));
    child->setTouchEnabled(true);
    child->setClickCallback([this](Widget*) { m_log.push_back("click"); });
    layout->addChild(child.get());
    Director::getInstance()->stepFrame();

    const DrawList& list = Director::getInstance()->getDrawList();
    // The clipping layout has no fill of its own, so the one command is the child's.
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_TRUE(list.commands()[0].clipped);
    EXPECT_EQ(list.commands()[0].clip, Rect(100, 100, 100, 100));

    // Both points lie in the child's box, so only the clip can keep the second from clicking.
    for (Vec2 at : {Vec2(150, 120), Vec2(250, 120)}) { // inside the clip, then outside it
        input().touchBegan(1, at);
        input().touchEnded(1, at);
    }
    EXPECT_EQ(m_log, (Log{"click"}));
}

} // namespace
