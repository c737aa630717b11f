/*
 * Lays pages out in a row inside a container and moves that container by drag or by timed scroll.
 * Touches from the view itself and from its pages meet in followTouch, which drags the container
 * and on release hands over to startAutoScroll; update then steps the offset until finishScroll
 * reports the end. Offset changes go through setOffset, and m_scrollUnderWay pairs the began and
 * ended events across a drag and the scroll after it. Callbacks may change or release the view, so
 * methods hold a reference to it and check their state again afterwards.
 */
#include "engine/ui/PageView.h"

#include "engine/core/Director.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {
// Sums of 1/60 s steps meet a duration within this tolerance (as actions and timers do).
constexpr float kTimeEpsilon = 1e-4f;

// Cubic ease-out: fast at first, slowing to rest. Halfway through the time, 1 - 0.5^3 = 0.875 of
// the way is done.
float easeOut(float t) {
    const float rest = 1.f - t;
    return 1.f - rest * rest * rest;
}
} // namespace

RefPtr<PageView> PageView::create() {
    return createObject<PageView>();
}

bool PageView::init() {
    if (!Layout::init()) {
        return false;
    }
    m_container = Node::create();
    addChild(m_container.get());
    setTouchEnabled(true);
    setClippingEnabled(true);
    return true;
}

// --- Pages ------------------------------------------------------------------------------------

void PageView::addPage(Widget* page) {
    assert(page && !page->getParent() && "addPage: null page or page already has a parent");
    if (!page || page->getParent()) {
        return;
    }
    m_pages.emplace_back(page);
    m_container->addChild(page);
    positionPages();
    // The first page becomes the current one. Later pages go in at the end and move no existing
    // slot, so a drag or scroll under way can go on.
    if (m_currentIndex < 0) {
        m_currentIndex = 0;
        setOffset(0.f, false);
    }
}

void PageView::removePage(Widget* page) {
    auto it = std::find_if(m_pages.begin(), m_pages.end(),
                           [page](const RefPtr<Widget>& p) { return p.get() == page; });
    if (it == m_pages.end()) {
        return;
    }
    // layoutPages can reach the scroll callback, which may drop the last outside reference to the
    // view.
    RefPtr<PageView> keep(this);
    RefPtr<Widget> removed = *it;
    m_pages.erase(it);
    m_container->removeChild(removed.get());
    // Keeps the index in range: removing the last of three pages while on index 2 leaves index 1,
    // and removing the only page leaves -1.
    m_currentIndex = m_pages.empty() ? -1 : std::min(m_currentIndex, static_cast<int>(m_pages.size()) - 1);
    layoutPages();
}

void PageView::removeAllPages() {
    RefPtr<PageView> keep(this);
    std::vector<RefPtr<Widget>> pages;
    // Empties m_pages before detaching the children, so anything that runs during the removal
    // already sees a view without pages.
    pages.swap(m_pages);
    for (auto& page : pages) {
        m_container->removeChild(page.get());
    }
    m_currentIndex = -1;
    layoutPages();
}

Widget* PageView::getPage(int index) const {
    return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[index].get() : nullptr;
}

void PageView::setPageMargin(float margin) {
    if (margin != m_margin) {
        m_margin = margin;
        layoutPages();
    }
}

void PageView::onSizeChanged() {
    layoutPages();
}

// Distance between the left edges of neighbouring slots: a width of 320 with a margin of -40 gives
// 280. The floor of one point keeps the divisions by it valid, even before the view has a size.
float PageView::step() const {
    return std::max(getContentSize().width + m_margin, 1.f);
}

float PageView::maxOffset() const {
    return m_pages.empty() ? 0.f : static_cast<float>(m_pages.size() - 1) * step();
}

int PageView::nearestPage(float offset) const {
    if (m_pages.empty()) {
        return -1;
    }
    // Rounds to the closest slot: with a step of 320, an offset of 500 is 1.56 steps and gives
    // page 2. The clamp covers offsets beyond either end.
    const long index = std::lround(offset / step());
    return static_cast<int>(std::clamp(index, 0L, static_cast<long>(m_pages.size()) - 1));
}

void PageView::positionPages() {
    // The container exists only from init on, and a size change may arrive before that.
    if (!m_container) {
        return;
    }
    const Size& size = getContentSize();
    m_container->setContentSize(size);
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        Widget* page = m_pages[i].get();
        const Size& ps = page->getContentSize();
        const Vec2& anchor = page->getAnchorPoint();
        const Vec2 centre(static_cast<float>(i) * step() + size.width * 0.5f, size.height * 0.5f);
        // Shifts from the slot's centre to the page's anchor point. A page 100 wide, unscaled,
        // with anchor x 0 in a slot of 320 is placed at 160 - 50 = 110.
        page->setPosition(centre.x - (0.5f - anchor.x) * ps.width * page->getScaleX(),
                          centre.y - (0.5f - anchor.y) * ps.height * page->getScaleY());
    }
}

void PageView::layoutPages() {
    positionPages();
    if (!m_container) {
        return;
    }
    // The slots have moved: whatever was under way comes to rest on the current page.
    RefPtr<PageView> keep(this);
    dropDrag();
    stopAutoScroll();
    // Moves without ContainerMoved, since this is a change of layout and not a scroll. A scroll
    // that was under way still gets its end event from finishScroll.
    setOffset(m_currentIndex > 0 ? static_cast<float>(m_currentIndex) * step() : 0.f, false);
    finishScroll();
}

// --- Scrolling --------------------------------------------------------------------------------

void PageView::setOffset(float offset, bool notify) {
    if (offset == m_offset) {
        return;
    }
    m_offset = offset;
    // Scrolling forward moves the container left, hence the minus sign.
    m_container->setPositionX(-offset);
    if (notify) {
        emit(ScrollEvent::ContainerMoved);
    }
}

void PageView::emit(ScrollEvent event) {
    if (m_scrollCallback) {
        RefPtr<PageView> keep(this);
        // Calls a copy, because the callback may replace m_scrollCallback and would otherwise
        // destroy the function that is running.
        auto callback = m_scrollCallback;
        callback(this, event);
    }
}

void PageView::scrollToPage(int index, bool animated) {
    if (m_pages.empty()) {
        return;
    }
    RefPtr<PageView> keep(this);
    index = std::clamp(index, 0, static_cast<int>(m_pages.size()) - 1);
    dropDrag();
    stopAutoScroll();
    if (animated) {
        // A scroll that takes over from a drag or another scroll continues the same began and
        // ended pair, so ScrollingBegan is not sent again.
        if (!m_scrollUnderWay) {
            m_scrollUnderWay = true;
            emit(ScrollEvent::ScrollingBegan);
        }
        startAutoScroll(index);
        return;
    }
    // The index is set before the offset, so a ContainerMoved callback already reads the new page.
    m_currentIndex = index;
    setOffset(static_cast<float>(index) * step(), true);
    finishScroll();
}

// Heads for a page from wherever the container is now, so it can also redirect a running scroll;
// the update is then already scheduled and only the start, goal and clock are reset. With no
// distance to cover it ends at once, without waiting for a frame.
void PageView::startAutoScroll(int index) {
    m_currentIndex = index;
    m_autoFrom = m_offset;
    m_autoTo = static_cast<float>(index) * step();
    m_autoElapsed = 0.f;
    if (m_autoFrom == m_autoTo) {
        stopAutoScroll();
        finishScroll();
        return;
    }
    if (!m_autoScrolling) {
        m_autoScrolling = true;
        scheduleUpdate();
    }
}

void PageView::stopAutoScroll() {
    if (m_autoScrolling) {
        m_autoScrolling = false;
        unscheduleUpdate();
    }
}

void PageView::finishScroll() {
    if (m_scrollUnderWay) {
        m_scrollUnderWay = false;
        emit(ScrollEvent::AutoScrollEnded);
    }
}

void PageView::update(float dt) {
    if (!m_autoScrolling) {
        return;
    }
    RefPtr<PageView> keep(this);
    m_autoElapsed += dt;
    const bool done = m_autoElapsed + kTimeEpsilon >= kAutoScrollDuration;
    if (done) {
        // Stops before the last move is reported: a callback that starts a new scroll from there
        // must not have it stopped again. The final offset is set to the exact goal, free of
        // rounding.
        stopAutoScroll();
    }
    const float t = done ? 1.f : m_autoElapsed / kAutoScrollDuration;
    setOffset(done ? m_autoTo : m_autoFrom + (m_autoTo - m_autoFrom) * easeOut(t), true);
    // The move's callback may have started another scroll; then that one ends it.
    if (done && !m_autoScrolling) {
        finishScroll();
    }
}

// --- Touches ----------------------------------------------------------------------------------

bool PageView::handleTouchBegan(Touch* touch) {
    if (m_dragTouch.get() == touch) {
        return false; // already followed through the child it went down on
    }
    if (!Layout::handleTouchBegan(touch)) {
        return false;
    }
    // Followed only if the base class took this touch as the one it tracks; another finger does
    // not drag.
    if (getTrackedTouch() == touch) {
        followTouch(TouchEventType::Began, this, touch);
    }
    return true;
}

void PageView::handleTouchMoved(Touch* touch) {
    // The drag logic runs before the base handler, so when the move turns into a drag the press is
    // cancelled before the base handles it.
    if (getTrackedTouch() == touch) {
        followTouch(TouchEventType::Moved, this, touch);
    }
    Layout::handleTouchMoved(touch);
}

void PageView::handleTouchEnded(Touch* touch) {
    if (getTrackedTouch() == touch) {
        followTouch(TouchEventType::Ended, this, touch);
    }
    Layout::handleTouchEnded(touch);
}

void PageView::handleTouchCancelled(Touch* touch) {
    if (getTrackedTouch() == touch) {
        followTouch(TouchEventType::Cancelled, this, touch);
    }
    Layout::handleTouchCancelled(touch);
}

// Touches that began on a widget inside a page arrive here, with that widget as sender so that its
// press can be cancelled.
void PageView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    followTouch(type, sender, touch);
}

float PageView::localX(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation()).x;
}

void PageView::addSample(float x) {
    const double now = Director::getInstance()->getTotalTime();
    // Old samples go before the new one is added, so the newest is kept even after a long pause,
    // and a finger that rests before lifting has no speed left.
    std::erase_if(m_samples, [now](const Sample& s) { return s.time < now - kFlickWindow - kTimeEpsilon; });
    m_samples.push_back({now, x});
}

float PageView::releaseSpeed() const {
    if (m_samples.size() < 2) {
        return 0.f;
    }
    // Average over the window, in points per second, negative when the finger moves left. Two
    // samples in the same frame would divide by zero; with the floor, 10 points at a 1/60 s
    // interval count as 600.
    const Sample& first = m_samples.front();
    const Sample& last = m_samples.back();
    // Moves within one frame count as taking one frame.
    const double span =
        std::max(last.time - first.time, double(Director::getInstance()->getAnimationInterval()));
    return static_cast<float>((last.x - first.x) / span);
}

// A drag that has already brought another page nearest settles there. Otherwise a flick decides
// first, then the distance: with a step of 320, a slow drag of -90 leaves page 0 nearest but
// passes the 80 needed, so page 1 is the target. A leftward finger turns to the next page.
int PageView::releaseTarget(float dx, float speed) const {
    int target = nearestPage(m_offset);
    if (target == m_dragStartPage) {
        int direction = 0;
        if (std::fabs(speed) >= kFlickSpeed) {
            direction = speed < 0.f ? 1 : -1;
        } else if (std::fabs(dx) >= step() * kTurnDistanceRatio) {
            direction = dx < 0.f ? 1 : -1;
        }
        target = std::clamp(target + direction, 0, static_cast<int>(m_pages.size()) - 1);
    }
    return target;
}

// Forgets the finger but leaves m_scrollUnderWay alone, so whoever drops a drag must settle the
// container or call finishScroll for the end event to be sent.
void PageView::dropDrag() {
    m_dragTouch.reset();
    m_dragging = false;
    m_samples.clear();
}

void PageView::followTouch(TouchEventType type, Widget* sender, Touch* touch) {
    RefPtr<PageView> keep(this);
    RefPtr<Widget> keepSender(sender);
    // Offsets past the ends shrink by the bounce resistance; a drag works on the unshrunk value
    // so that grabbing an overscrolled container does not make it jump.
    const float max = maxOffset();
    // With bounce on, a raw offset of -40 shows as -20, and unresisted turns -20 back into -40.
    // With bounce off the offset stops at the ends.
    auto resisted = [&](float raw) {
        if (raw < 0.f) {
            return m_bounceEnabled ? raw * kBounceResistance : 0.f;
        }
        if (raw > max) {
            return m_bounceEnabled ? max + (raw - max) * kBounceResistance : max;
        }
        return raw;
    };
    auto unresisted = [&](float offset) {
        if (offset < 0.f) {
            return offset / kBounceResistance;
        }
        return offset > max ? max + (offset - max) / kBounceResistance : offset;
    };

    switch (type) {
    case TouchEventType::Began:
        // One finger drags at a time; later ones are ignored until it is released.
        if (m_dragTouch || m_pages.empty()) {
            return;
        }
        m_dragTouch = touch;
        m_dragging = false;
        m_samples.clear();
        m_dragStartX = localX(touch);
        addSample(m_dragStartX);
        if (m_autoScrolling) {
            // The finger holds a moving container: that is a drag from the start.
            stopAutoScroll();
            m_dragging = true;
            sender->cancelPress();
        }
        // Read after the automatic scroll has stopped, so the drag continues from where the
        // container was caught.
        m_dragStartOffset = unresisted(m_offset);
        m_dragStartPage = m_currentIndex;
        return;

    case TouchEventType::Moved: {
        if (touch != m_dragTouch.get()) {
            return;
        }
        const float x = localX(touch);
        addSample(x);
        const float dx = x - m_dragStartX;
        if (!m_dragging) {
            if (std::fabs(dx) <= kDragStartDistance) {
                return;
            }
            m_dragging = true;
            // Both calls reach user callbacks, which may remove the child or move the view.
            sender->cancelPress();
            // A changed m_dragTouch means that a callback ended this drag, for instance through
            // scrollToPage, and the container must not be moved for it any more.
            if (touch != m_dragTouch.get()) {
                return;
            }
            if (!m_scrollUnderWay) {
                m_scrollUnderWay = true;
                emit(ScrollEvent::ScrollingBegan);
            }
            if (touch != m_dragTouch.get()) {
                return;
            }
        }
        // Computed from the drag's start and not from the last move, so rounding and resistance do
        // not add up. A finger moving right gives a positive dx and lowers the offset.
        const float offset = resisted(m_dragStartOffset - dx);
        m_currentIndex = nearestPage(offset);
        setOffset(offset, true);
        return;
    }

    case TouchEventType::Ended:
    case TouchEventType::Cancelled: {
        if (touch != m_dragTouch.get()) {
            return;
        }
        const float x = localX(touch);
        addSample(x);
        // The flag and the speed are read first, because dropDrag clears both the flag and the
        // samples.
        const bool dragged = m_dragging;
        const float speed = releaseSpeed();
        dropDrag();
        if (dragged) {
            // A cancelled touch is no decision by the user, so neither flick nor distance turns
            // the page.
            startAutoScroll(type == TouchEventType::Ended ? releaseTarget(x - m_dragStartX, speed)
                                                          : nearestPage(m_offset));
        }
        return;
    }
    }
}

void PageView::onExit() {
    // The drag is given up here instead of waiting for the finger's end event. A touch that had
    // not yet become a drag has moved nothing, so it needs no settling.
    if (m_dragTouch) {
        const bool dragged = m_dragging;
        dropDrag();
        if (dragged) {
            // Settles when the view comes back (its update is paused meanwhile).
            startAutoScroll(nearestPage(m_offset));
        }
    }
    Layout::onExit();
}

} // namespace engine
