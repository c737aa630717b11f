#pragma once
// Horizontal pages that the finger drags and that snap into place. Page i sits in a slot of the
// view's size whose left edge is i x (view width + margin) along an inner container; a page of
// another size is centred in its slot. A negative margin lets the neighbours peek in from both
// sides. The container's scroll offset is how far it has moved left from page 0.
//
// A touch on the view or on any widget of a page is followed; once the finger has moved more
// than kDragStartDistance sideways it drags the container (and the child's press is cancelled,
// so no click comes of it). Past the first or last page the container follows at half the
// finger's speed when bouncing is on, and stops when it is off. On release the view turns one
// page in the drag's direction when the drag was longer than kTurnDistanceRatio of a page step
// or faster than kFlickSpeed, else it settles on the nearest page; the automatic scroll there
// eases out over kAutoScrollDuration of game time, stepped frame by frame. A finger that goes
// down during an automatic scroll stops it and holds the container.
//
// Scroll events: ScrollingBegan when the container starts to move (a drag or an animated
// scrollToPage); ContainerMoved every time its offset changes; AutoScrollEnded when it comes
// to rest. Each ScrollingBegan is followed by exactly one AutoScrollEnded.
// The current page is the page the container rests on or heads for; during a drag, the page
// nearest to the offset. Clipping is on by default. The view owns its pages.

#include "engine/ui/Layout.h"

#include <functional>
#include <vector>

namespace engine {

class PageView : public Layout {
public:
    enum class ScrollEvent { ScrollingBegan, ContainerMoved, AutoScrollEnded };
    using ScrollCallback = std::function<void(PageView*, ScrollEvent)>;

    static constexpr float kDragStartDistance = 10.f; // points
    static constexpr float kTurnDistanceRatio = 0.25f;
    static constexpr float kFlickSpeed = 500.f; // points per second, over the last kFlickWindow
    static constexpr float kFlickWindow = 0.1f; // seconds
    static constexpr float kAutoScrollDuration = 0.3f;
    static constexpr float kBounceResistance = 0.5f;

    static RefPtr<PageView> create();
    bool init() override;

    void addPage(Widget* page);
    void removePage(Widget* page);
    void removeAllPages();
    std::size_t getPageCount() const { return m_pages.size(); }
    // Null when out of range.
    Widget* getPage(int index) const;
    const std::vector<RefPtr<Widget>>& getPages() const { return m_pages; }
    Node* getInnerContainer() const { return m_container.get(); }

    // Space between neighbouring slots; negative values make them overlap. A margin that would
    // put slots at or before each other is clamped to a step of one point.
    void setPageMargin(float margin);
    float getPageMargin() const { return m_margin; }
    void setBounceEnabled(bool enabled) { m_bounceEnabled = enabled; }
    bool isBounceEnabled() const { return m_bounceEnabled; }

    // -1 without pages.
    int getCurrentPageIndex() const { return m_currentIndex; }
    // Out-of-range indices are clamped. Instant: the container jumps there (ContainerMoved
    // only, plus AutoScrollEnded when a scroll was under way); a drag in progress is dropped.
    void scrollToPage(int index, bool animated = true);
    float getScrollOffset() const { return m_offset; }
    bool isDragging() const { return m_dragging; }
    bool isAutoScrolling() const { return m_autoScrolling; }

    void setScrollCallback(ScrollCallback callback) { m_scrollCallback = std::move(callback); }

    void update(float dt) override;
    void onExit() override;

protected:
    void onSizeChanged() override;
    bool handleTouchBegan(Touch* touch) override;
    void handleTouchMoved(Touch* touch) override;
    void handleTouchEnded(Touch* touch) override;
    void handleTouchCancelled(Touch* touch) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

private:
    struct Sample {
        double time;
        float x;
    };

    float step() const;
    float maxOffset() const;
    int nearestPage(float offset) const;
    void positionPages();
    // Positions the pages and brings the container to rest on the current page.
    void layoutPages();
    void setOffset(float offset, bool notify);
    void emit(ScrollEvent event);

    void followTouch(TouchEventType type, Widget* sender, Touch* touch);
    float localX(const Touch* touch) const;
    void addSample(float x);
    float releaseSpeed() const;
    int releaseTarget(float dx, float speed) const;
    void dropDrag();

    void startAutoScroll(int index);
    void stopAutoScroll();
    // Clears the scroll under way and reports AutoScrollEnded.
    void finishScroll();

    RefPtr<Node> m_container;
    std::vector<RefPtr<Widget>> m_pages;
    float m_margin = 0.f;
    bool m_bounceEnabled = false;
    int m_currentIndex = -1;
    float m_offset = 0.f;
    ScrollCallback m_scrollCallback;
    bool m_scrollUnderWay = false;

    RefPtr<Touch> m_dragTouch;
    bool m_dragging = false;
    float m_dragStartX = 0.f;
    float m_dragStartOffset = 0.f;
    int m_dragStartPage = 0;
    std::vector<Sample> m_samples;

    bool m_autoScrolling = false;
    float m_autoFrom = 0.f;
    float m_autoTo = 0.f;
    float m_autoElapsed = 0.f;
};

} // namespace engine
