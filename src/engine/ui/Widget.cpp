/*
 * Turns the calls of one touch listener into a single press at a time and decides whether its
 * release counts as a click. m_touch marks the finger being followed and m_pressed whether its
 * press still counts; cancelPress leaves m_touch set, so the finger stays claimed until
 * finishPress or onExit lets it go. Began goes to the widget's own callback before the ancestors,
 * while Moved and the end of a press go to the ancestors first. Callbacks can remove the widget or
 * cancel the press, so the handlers check m_touch and m_pressed again after such calls.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Director.h"

namespace engine {
namespace {
// Starts at the parent, so a widget never finds itself, and skips plain nodes in between.
Widget* ancestorWidget(const Node* node) {
    for (Node* p = node->getParent(); p; p = p->getParent()) {
        if (Widget* w = p->asWidget()) {
            return w;
        }
    }
    return nullptr;
}
} // namespace

RefPtr<Widget> Widget::create() {
    return createObject<Widget>();
}

bool Widget::init() {
    return Node::init();
}

void Widget::registerListener() {
    if (!m_listener) {
        m_listener = TouchListener::create();
        // The listener is removed with the widget (cleanup, destructor) before `this` can dangle.
        m_listener->onTouchBegan = [this](Touch* t) { return handleTouchBegan(t); };
        m_listener->onTouchMoved = [this](Touch* t) { handleTouchMoved(t); };
        m_listener->onTouchEnded = [this](Touch* t) { handleTouchEnded(t); };
        m_listener->onTouchCancelled = [this](Touch* t) { handleTouchCancelled(t); };
    }
    m_listener->setSwallowTouches(m_swallowTouches);
    m_listener->setEnabled(m_touchEnabled);
    // Both setTouchEnabled and onEnter lead here, so the listener is added only when it is not
    // registered yet; the two settings above are applied on each call.
    if (!m_listener->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            m_listener.get(), this);
    }
}

void Widget::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
    if (enabled) {
        registerListener();
    } else if (m_listener) {
        // Disabled rather than removed: a press in progress still hears its finger lift.
        m_listener->setEnabled(false);
    }
}

void Widget::setEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    // Stored before the hook runs, so an override of onEnabledChanged reads the new state. A press
    // in progress is not ended here: the next handler call finds acceptsTouches false.
    m_enabled = enabled;
    onEnabledChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallowTouches = swallow;
    if (m_listener) {
        m_listener->setSwallowTouches(swallow);
    }
}

bool Widget::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

bool Widget::hitTest(const Vec2& world) const {
    const Size& size = getContentSize();
    if (size.width <= 0.f || size.height <= 0.f || !isVisibleInTree()) {
        return false;
    }
    // The point is tested in the widget's own space: with a content size of 100 by 40, a point
    // that converts to (120, 10) misses because 120 exceeds the width.
    if (!Rect(0.f, 0.f, size.width, size.height).containsPoint(convertToNodeSpace(world))) {
        return false;
    }
    // Each clipping ancestor tests the point in its own space, so the part of a child that sticks
    // out of one of them cannot be hit.
    for (Node* p = getParent(); p; p = p->getParent()) {
        Widget* w = p->asWidget();
        if (w && w->isClippingEnabled()) {
            const Size& s = w->getContentSize();
            if (!Rect(0.f, 0.f, s.width, s.height).containsPoint(w->convertToNodeSpace(world))) {
                return false;
            }
        }
    }
    return true;
}

void Widget::setContentSize(const Size& size) {
    if (size == getContentSize()) {
        return;
    }
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::onEnter() {
    Node::onEnter();
    // Cleanup drops the listener; a widget that comes back registers it again.
    if (m_touchEnabled) {
        registerListener();
    }
}

void Widget::onExit() {
    if (m_touch) {
        // The finger's further events will not reach a widget that left; the ancestors (still
        // attached during onExit) learn that the press is over.
        RefPtr<Touch> touch = std::move(m_touch);
        // m_touch is already empty and m_pressed false before the ancestors hear of it, so a
        // cancelPress they make in return does nothing.
        m_pressed = false;
        m_highlighted = false;
        propagateTouchEvent(TouchEventType::Cancelled, touch.get());
    }
    Node::onExit();
}

void Widget::emitTouchEvent(TouchEventType type) {
    if (m_touchEventCallback) {
        auto callback = m_touchEventCallback; // the callback may replace itself
        callback(this, type);
    }
}

void Widget::releaseUpEvent() {
    emitTouchEvent(TouchEventType::Ended);
    if (m_clickCallback) {
        // Copied as in emitTouchEvent: setting a new click callback from inside the call would
        // otherwise destroy the function being run.
        auto callback = m_clickCallback;
        callback(this);
    }
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (Widget* parent = ancestorWidget(this)) {
        // `sender` stays the pressed widget at each level; an override that does not call the base
        // ends the climb there.
        parent->interceptTouchEvent(type, sender, touch);
    }
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    if (Widget* parent = ancestorWidget(this)) {
        parent->interceptTouchEvent(type, this, touch);
    }
}

void Widget::cancelPress() {
    if (!m_pressed) {
        return;
    }
    RefPtr<Widget> keep(this);
    // Both flags drop before the callback runs, so a cancelPress made from inside it returns at
    // once.
    m_pressed = false;
    m_highlighted = false;
    emitTouchEvent(TouchEventType::Cancelled);
}

bool Widget::handleTouchBegan(Touch* touch) {
    // A second finger is refused while m_touch is set, even after cancelPress.
    if (m_touch || !acceptsTouches() || !hitTest(touch->getLocation())) {
        return false;
    }
    RefPtr<Widget> keep(this);
    m_touch = touch;
    m_pressed = true;
    m_highlighted = true;
    emitTouchEvent(TouchEventType::Began);
    // If the callback took the widget out of the scene, onExit has emptied m_touch and sent
    // Cancelled upwards; a Began after that would leave the ancestors with a press that never
    // ends.
    if (m_touch.get() == touch) {
        propagateTouchEvent(TouchEventType::Began, touch);
    }
    // Claimed even when the callback removed the widget: the finger went down on it.
    return true;
}

void Widget::handleTouchMoved(Touch* touch) {
    if (m_touch.get() != touch) {
        return;
    }
    RefPtr<Widget> keep(this);
    // Ancestors first: a container that starts a drag cancels the press before it reports a move.
    propagateTouchEvent(TouchEventType::Moved, touch);
    if (m_touch.get() != touch || !m_pressed) {
        return;
    }
    if (!acceptsTouches()) {
        cancelPress();
        return;
    }
    // Sliding off only drops the highlight: the press goes on, and sliding back restores it.
    m_highlighted = hitTest(touch->getLocation());
    emitTouchEvent(TouchEventType::Moved);
}

void Widget::finishPress(Touch* touch, bool mayClick) {
    if (m_touch.get() != touch) {
        return;
    }
    RefPtr<Widget> keep(this);
    // The ancestors hear how the finger left, not whether it was a click: a lift outside the box
    // sends them Ended while the widget's own callback gets Cancelled.
    propagateTouchEvent(mayClick ? TouchEventType::Ended : TouchEventType::Cancelled, touch);
    if (m_touch.get() != touch) {
        return;
    }
    // Emptied before the callbacks below, and also for a press cancelled earlier, so the widget
    // can take a new finger from here on.
    m_touch.reset();
    if (!m_pressed) {
        return;
    }
    m_pressed = false;
    m_highlighted = false;
    if (mayClick && acceptsTouches() && hitTest(touch->getLocation())) {
        releaseUpEvent();
    } else {
        emitTouchEvent(TouchEventType::Cancelled);
    }
}

void Widget::handleTouchEnded(Touch* touch) {
    finishPress(touch, true);
}

void Widget::handleTouchCancelled(Touch* touch) {
    finishPress(touch, false);
}

} // namespace engine
