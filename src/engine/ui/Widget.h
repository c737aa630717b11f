#pragma once
// The base of every touchable control. Once touch is enabled, the widget's own one-by-one
// listener (bound to the widget, so what is drawn on top hears first) claims a touch that goes
// down inside its content box while the widget and all its ancestors are visible and no
// clipping ancestor hides the point. The press is reported to a touch-event callback (began,
// moved, ended = released inside, cancelled = released outside or taken away) and a release
// inside also to a click callback. A disabled widget takes no touches and its subclasses show
// their disabled look. A press in progress when the widget is disabled or its touch switched off
// ends as cancelled at the finger's next event; one lifted while the widget is hidden counts as
// released outside.
//
// Every event of a press also goes up to the nearest ancestor widget (interceptTouchEvent), so
// a scrolling container can follow a drag that starts on one of its children and cancel that
// child's press.
//
// Callbacks may remove the widget or disable it: the widget stays alive until the call returns.

#include "engine/input/EventListener.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {

class Widget : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Cancelled };
    using TouchEventCallback = std::function<void(Widget*, TouchEventType)>;
    using ClickCallback = std::function<void(Widget*)>;

    static RefPtr<Widget> create();
    bool init() override;
    Widget* asWidget() override { return this; }
    const Widget* asWidget() const override { return this; }

    // Off by default; buttons and scrolling views switch it on themselves.
    virtual void setTouchEnabled(bool enabled);
    virtual bool isTouchEnabled() const { return m_touchEnabled; }
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return m_enabled; }
    // On by default: a claimed touch is hidden from the listeners after this one.
    virtual void setSwallowTouches(bool swallow);
    virtual bool isSwallowTouches() const { return m_swallowTouches; }
    // True while a press is in progress and the finger is over the widget.
    bool isHighlighted() const { return m_highlighted; }

    // An empty callback is skipped. Setting one replaces the previous.
    void setTouchEventCallback(TouchEventCallback callback) { m_touchEventCallback = std::move(callback); }
    void setClickCallback(ClickCallback callback) { m_clickCallback = std::move(callback); }

    // `world` lies in the content box and inside every clipping ancestor, and the widget and
    // all its ancestors are visible.
    virtual bool hitTest(const Vec2& world) const;
    bool isVisibleInTree() const;
    // Ends the press in progress without a click; the touch-event callback hears Cancelled.
    // The widget keeps following the finger (its events still reach the ancestors) until it
    // lifts, so no other press starts meanwhile.
    void cancelPress();
    // The touch this widget follows, or null.
    Touch* getTrackedTouch() const { return m_touch.get(); }

    // Clipping containers keep touches to what they show.
    virtual bool isClippingEnabled() const { return false; }

    void setContentSize(const Size& size) override;
    void onEnter() override;
    void onExit() override;

protected:
    // Called when the content size changes.
    virtual void onSizeChanged() {}
    virtual void onEnabledChanged() {}
    // A press released inside the widget: the touch-event callback hears Ended, then the click
    // callback runs. Subclasses extend it and call the base.
    virtual void releaseUpEvent();

    // The listener's calls. Overrides call the base to keep the press behaviour.
    virtual bool handleTouchBegan(Touch* touch);
    virtual void handleTouchMoved(Touch* touch);
    virtual void handleTouchEnded(Touch* touch);
    virtual void handleTouchCancelled(Touch* touch);

    // A press on `sender`, a descendant (or this widget itself), had this event. The default
    // hands it on to the nearest ancestor widget.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    void propagateTouchEvent(TouchEventType type, Touch* touch);
    void emitTouchEvent(TouchEventType type);

private:
    void registerListener();
    bool acceptsTouches() const { return m_touchEnabled && m_enabled; }
    // Ends the press: Ended + click when released inside, Cancelled otherwise.
    void finishPress(Touch* touch, bool mayClick);

    RefPtr<TouchListener> m_listener;
    RefPtr<Touch> m_touch;
    bool m_touchEnabled = false;
    bool m_enabled = true;
    bool m_swallowTouches = true;
    bool m_pressed = false;
    bool m_highlighted = false;
    TouchEventCallback m_touchEventCallback;
    ClickCallback m_clickCallback;
};

} // namespace engine
