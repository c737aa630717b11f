/*
 * Drives a three-page view with simulated touches and single frames, then checks scroll offset,
 * current page, page positions and events. drag() moves one finger a step per frame, settle() runs
 * the automatic scroll to its end, and the scroll callback records each event with the page index
 * at that moment. The offset grows as the finger moves left, so a drag of -100 from page 0 gives
 * offset 100. Animated results are valid only after settle(), while a drag without lift leaves the
 * finger down until the test ends the touch.
 */
#include "engine/ui/PageView.h"
#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using Event = PageView::ScrollEvent;

namespace {

// The view: 300 x 100 at (100, 500), three pages of its size; its centre is (250, 550).
constexpr float kY = 550.f;
const Vec2 kCentre(250.f, kY);
// The duration in seconds becomes frames at sixty a second. Rounding rather than truncating keeps
// a float error from losing a frame.
const int kAutoScrollFrames = static_cast<int>(std::lround(PageView::kAutoScrollDuration * 60.f));

class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = Scene::create();
        Director::getInstance()->runWithScene(m_scene.get());
        step();
        m_view = PageView::create();
        m_view->setPosition(100, 500);
        m_view->setContentSize(Size(300, 100));
        for (int i = 0; i < 3; ++i) {
            RefPtr<Layout> page = Layout::create();
            page->setContentSize(Size(300, 100));
            m_view->addPage(page.get());
        }
        // Set after the pages are added, so the log starts with what a test does. The index is
        // read inside the callback because it can change between events.
        m_view->setScrollCallback([this](PageView* view, Event e) {
            m_events.push_back(e);
            m_indexAtEvent.push_back(view->getCurrentPageIndex());
        });
        m_scene->addChild(m_view.get());
    }
    void TearDown() override {
        // As members these handles would outlive TearDown(), so they are released here while the
        // Director still exists.
        m_view.reset();
        m_scene.reset();
        Director::destroyInstance();
    }

    static void step() { Director::getInstance()->stepFrame(); }
    static EventDispatcher& input() { return *Director::getInstance()->getEventDispatcher(); }

    // Puts a finger down at x, moves it by dx in `frames` equal steps (one per frame) and,
    // unless told otherwise, lifts it where it stopped.
    void drag(float x, float dx, int frames, bool lift = true) {
        input().touchBegan(1, Vec2(x, kY));
        // A frame passes before each move, which gives the drag a speed of dx * 60 / frames: 40
        // points in 2 frames are 1200 points per second, 50 in 30 frames only 100.
        for (int i = 1; i <= frames; ++i) {
            step();
            // Computed from the start point rather than added up, so the last move lands exactly
            // where the finger is lifted.
            input().touchMoved(1, Vec2(x + dx * i / frames, kY));
        }
        if (lift) {
            input().touchEnded(1, Vec2(x + dx, kY));
        }
    }
    // Steps until the automatic scroll is over; the number of frames it took.
    int settle() {
        int frames = 0;
        // The cap turns a scroll that never ends into a failed check instead of a hang. With no
        // scroll running the result is 0.
        while (m_view->isAutoScrolling() && frames < 1000) {
            step();
            ++frames;
        }
        return frames;
    }
    Vec2 pageCentre(int index) const { return m_view->getPage(index)->getBoundingBoxInWorld().getCenter(); }
    // Consecutive repeats folded into one.
    std::vector<Event> foldedEvents() const {
        // The container reports a move many times during a scroll; folding lets a test compare the
        // order of events without depending on their number.
        std::vector<Event> folded;
        for (Event e : m_events) {
            if (folded.empty() || folded.back() != e) {
                folded.push_back(e);
            }
        }
        return folded;
    }

    RefPtr<Scene> m_scene;
    RefPtr<PageView> m_view;
    std::vector<Event> m_events;
    // Runs parallel to m_events unless a test clears one of the two alone.
    std::vector<int> m_indexAtEvent;
};

TEST_F(PageViewTest, DragTurnsOrSnapsBackToAPage) {
    struct Case {
        const char* name;
        int startPage;
        float dx;
        int frames;
        int expectedPage;
    };
    // Page step 300: a drag turns the page from 75 points on, or faster than 500 points/s.
    const Case cases[] = {
        {"short slow drag", 0, -50, 30, 0},     {"long slow drag", 0, -100, 60, 1},
        {"quick flick", 0, -40, 2, 1},          {"flick back", 1, 40, 2, 0},
        {"past the first page", 0, 100, 60, 0}, {"beyond half a page", 0, -200, 60, 1},
        {"across two pages", 0, -500, 60, 2},   {"past the last page", 2, -100, 60, 2},
    };
    // The slow drag of -50 misses both limits and returns; -100 passes the distance limit and the
    // 40-point flicks pass the speed limit. From -500 the offset is 500, nearest to page 2 at 600.
    // Drags beyond either end come back to the end page.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An instant jump, so a case does not depend on where the last one came to rest.
        m_view->scrollToPage(c.startPage, false);
        drag(kCentre.x, c.dx, c.frames);
        settle();
        EXPECT_EQ(m_view->getCurrentPageIndex(), c.expectedPage);
        EXPECT_EQ(m_view->getScrollOffset(), 300.f * c.expectedPage);
        EXPECT_EQ(pageCentre(c.expectedPage), kCentre);
    }
}

TEST_F(PageViewTest, EventsComeInOrderAndTheSnapTakesItsDurationExactly) {
    drag(kCentre.x, -100, 60, false);
    EXPECT_EQ(foldedEvents(), (std::vector<Event>{Event::ScrollingBegan, Event::ContainerMoved}));
    EXPECT_EQ(m_view->getCurrentPageIndex(), 0); // still nearest to page 0 at offset 100
    EXPECT_EQ(m_view->getScrollOffset(), 100.f);
    // Clears only the indices, so the check below covers just the events from the release onwards.
    m_indexAtEvent.clear();
    input().touchEnded(1, Vec2(kCentre.x - 100, kY));
    // Compares the frame count exactly: a snap takes the full duration however short its way is.
    EXPECT_EQ(settle(), kAutoScrollFrames);
    EXPECT_EQ(foldedEvents(),
              (std::vector<Event>{Event::ScrollingBegan, Event::ContainerMoved, Event::AutoScrollEnded}));
    // From the release on, the current page is the one the container heads for.
    EXPECT_EQ(m_indexAtEvent, std::vector<int>(m_indexAtEvent.size(), 1));
    EXPECT_EQ(m_events.back(), Event::AutoScrollEnded);
}

TEST_F(PageViewTest, CurrentPageFollowsTheDragAndTheContainerHoldsTheFingerWithoutJumping) {
    drag(kCentre.x, -160, 60, false);
    EXPECT_EQ(m_view->getCurrentPageIndex(), 1); // offset 160 is nearer page 1
    // The container moves opposite to the offset.
    EXPECT_EQ(m_view->getInnerContainer()->getPositionX(), -160.f);
    input().touchEnded(1, Vec2(kCentre.x - 160, kY));
    step();
    // One frame after the release the container is on its way from 160 to 300, which the finger
    // below then interrupts.
    const float during = m_view->getScrollOffset();
    EXPECT_GT(during, 160.f);
    EXPECT_LT(during, 300.f);
    // A finger that goes down on the moving container stops it where it is.
    input().touchBegan(1, kCentre);
    EXPECT_FALSE(m_view->isAutoScrolling());
    step();
    EXPECT_EQ(m_view->getScrollOffset(), during);
    // Lifted without having moved: the view must still finish the turn, as it would otherwise rest
    // between two pages.
    input().touchEnded(1, kCentre);
    settle();
    EXPECT_EQ(m_view->getCurrentPageIndex(), 1);
    // One scroll from the first drag to the final rest.
    EXPECT_EQ(std::count(m_events.begin(), m_events.end(), Event::ScrollingBegan), 1);
    EXPECT_EQ(std::count(m_events.begin(), m_events.end(), Event::AutoScrollEnded), 1);
}

TEST_F(PageViewTest, BouncingLetsTheEndsStretchAndSpringBack) {
    struct Case {
        const char* name;
        bool bounce;
        int page;
        float dx;
        float offsetWhileHeld;
    };
    // Past an end the container follows at half the finger's distance, so 60 points give -30 at
    // the first page and 600 + 30 at the last. Without bouncing the offset stops at the end.
    const Case cases[] = {
        {"first page, bouncing", true, 0, 60, -30},
        {"first page, no bouncing", false, 0, 60, 0},
        {"last page, bouncing", true, 2, -60, 630},
        {"last page, no bouncing", false, 2, -60, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_view->setBounceEnabled(c.bounce);
        m_view->scrollToPage(c.page, false);
        // Cleared after the jump, since an instant scroll can report a move of its own.
        m_events.clear();
        drag(kCentre.x, c.dx, 30, false);
        EXPECT_EQ(m_view->getScrollOffset(), c.offsetWhileHeld);
        input().touchEnded(1, Vec2(kCentre.x + c.dx, kY));
        settle();
        EXPECT_EQ(m_view->getCurrentPageIndex(), c.page);
        EXPECT_EQ(m_view->getScrollOffset(), 300.f * c.page);
        EXPECT_EQ(m_events.back(), Event::AutoScrollEnded);
    }
}

TEST_F(PageViewTest, MarginsSpaceThePagesAndNegativeOnesLetNeighboursPeekIn) {
    struct Case {
        float margin;
        float step;
    };
    // The distance between pages is the page width plus the margin: 300 - 100 = 200 and 300 + 20 =
    // 320.
    for (const Case c : {Case{-100, 200}, Case{20, 320}}) {
        SCOPED_TRACE(c.margin);
        m_view->scrollToPage(0, false);
        m_view->setPageMargin(c.margin);
        EXPECT_EQ(pageCentre(1), kCentre + Vec2(c.step, 0));
        m_view->scrollToPage(1, false);
        EXPECT_EQ(m_view->getScrollOffset(), c.step);
        EXPECT_EQ(pageCentre(0), kCentre - Vec2(c.step, 0));
        EXPECT_EQ(pageCentre(1), kCentre);
        EXPECT_EQ(pageCentre(2), kCentre + Vec2(c.step, 0));
    }
    // With a negative margin the neighbours overlap the view: page 0 reaches 100 points into it.
    m_view->setPageMargin(-100);
    m_view->scrollToPage(1, false);
    // Page 0 sits 200 to the left of the view, from x = -100 to 200, and the view begins at 100.
    EXPECT_EQ(m_view->getPage(0)->getBoundingBoxInWorld().getMaxX(), 100.f + 100.f);
    // A page of another size is centred in its slot.
    RefPtr<Layout> small = Layout::create();
    small->setContentSize(Size(100, 40));
    // With its anchor in the middle, the page also checks that centring takes the anchor into
    // account.
    small->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_view->addPage(small.get());
    m_view->scrollToPage(3, false);
    EXPECT_EQ(pageCentre(3), kCentre);
}

TEST_F(PageViewTest, ScrollToPageAnimatedOrInstant) {
    m_view->scrollToPage(2, true);
    // The index names the target at once, before the container has moved.
    EXPECT_EQ(m_view->getCurrentPageIndex(), 2);
    EXPECT_EQ(settle(), kAutoScrollFrames);
    EXPECT_EQ(m_view->getScrollOffset(), 600.f);
    EXPECT_EQ(foldedEvents(),
              (std::vector<Event>{Event::ScrollingBegan, Event::ContainerMoved, Event::AutoScrollEnded}));

    m_events.clear();
    m_view->scrollToPage(7, false); // clamped to the last page, where it already is: nothing moves
    EXPECT_TRUE(m_events.empty());
    m_view->scrollToPage(-3, false);
    EXPECT_EQ(m_view->getCurrentPageIndex(), 0);
    // -3 is clamped to page 0. A jump from rest reports one move, with no beginning or end of a
    // scroll.
    EXPECT_EQ(m_events, (std::vector<Event>{Event::ContainerMoved}));

    // An instant jump in the middle of a scroll ends it.
    m_events.clear();
    // The animated scroll is one frame old when the jump comes, so it still owes its closing
    // event, which must arrive last.
    m_view->scrollToPage(1, true);
    step();
    m_view->scrollToPage(2, false);
    EXPECT_FALSE(m_view->isAutoScrolling());
    EXPECT_EQ(m_events.back(), Event::AutoScrollEnded);
    EXPECT_EQ(m_view->getScrollOffset(), 600.f);
}

TEST_F(PageViewTest, ChildrenGetClicksUnlessTheFingerDrags) {
    struct Case {
        const char* name;
        float dx;
        bool swallow;
        bool clicked;
        float offsetWhileHeld;
    };
    // A move of exactly the start distance still counts as a tap and leaves the offset at 0. Once
    // a drag starts, the full 100 points are applied, with nothing taken off for the slop.
    const Case cases[] = {
        {"tap", 0, true, true, 0},
        {"wobble within the slop", PageView::kDragStartDistance, true, true, 0},
        {"drag", -100, true, false, 100},
        // A child that lets touches through to the view behind it changes nothing.
        {"drag, child lets touches through", -100, false, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_view->scrollToPage(0, false);
        std::vector<std::string> log;
        RefPtr<Widget> button = Widget::create();
        button->setContentSize(Size(100, 50));
        button->setPosition(100, 25); // world (200, 525) to (300, 575)
        button->setTouchEnabled(true);
        button->setSwallowTouches(c.swallow);
        // Both callbacks write to a log that lives for one case only, so the button is taken off
        // the page before the case ends.
        button->setTouchEventCallback([&log](Widget*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::Cancelled) {
                log.push_back("cancelled");
            }
        });
        button->setClickCallback([&log](Widget*) { log.push_back("click"); });
        m_view->getPage(0)->addChild(button.get());

        drag(kCentre.x, c.dx, 30, false);
        EXPECT_EQ(m_view->getScrollOffset(), c.offsetWhileHeld);
        input().touchEnded(1, Vec2(kCentre.x + c.dx, kY));
        settle();
        // The log must hold exactly one entry: a drag cancels the child once and yields no click
        // at the release.
        EXPECT_EQ(log, c.clicked ? std::vector<std::string>{"click"} : std::vector<std::string>{"cancelled"});
        button->removeFromParent();
    }
}

TEST_F(PageViewTest, AChildThatRemovesItselfWhenCancelledLeavesTheViewAtRest) {
    RefPtr<Widget> button = Widget::create();
    button->setContentSize(Size(300, 100));
    button->setTouchEnabled(true);
    button->setTouchEventCallback([](Widget* self, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::Cancelled) {
            self->removeFromParent();
        }
    });
    m_view->getPage(0)->addChild(button.get());
    // Leaves the page as the button's only holder, so removing itself takes away its last owner in
    // the middle of its own callback.
    button.reset();
    drag(kCentre.x, -100, 30);
    settle();
    EXPECT_EQ(m_view->getPage(0)->getChildrenCount(), 0u);
    EXPECT_FALSE(m_view->isDragging());
    // The removal ends the drag early, and the view returns to page 0 although the finger went on
    // for 100 points.
    EXPECT_EQ(m_view->getScrollOffset(), 0.f);
    // Equal counts mean that a scroll which was announced was also closed, whether or not one
    // began.
    EXPECT_EQ(std::count(m_events.begin(), m_events.end(), Event::ScrollingBegan),
              std::count(m_events.begin(), m_events.end(), Event::AutoScrollEnded));
    // The view takes the next drag as usual.
    drag(kCentre.x, -100, 60);
    settle();
    EXPECT_EQ(m_view->getCurrentPageIndex(), 1);
}

} // namespace
