#pragma once
// The framework's modal full-screen popup: a background view (a window-sized layout used for
// dimming) under a content view (a window-sized holder of the popup's panel), a touch listener
// that swallows every touch while the popup and its ancestors are visible (the popup's own
// children, drawn on top, hear touches first), a back-key listener that calls
// onBackKeyReleased(), fades of the background, and dismissal with a listener.
//
// Fades lock the screen's touches (ZFDirector) while they run and unlock them at their end; a
// popup that leaves its scene with a fade or slide still running gives its locks back, so a
// popup removed in the middle of an animation never leaves the screen locked.
//
// The popup stays alive across every callback it makes, so a callback may remove it.

#include "engine/input/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/ui/Layout.h"
#include "framework/ZFNodeListener.h"

#include <functional>

namespace zanfir {

class ZFBasePopup : public engine::Node, public ZFNodeListener {
public:
    using OnDismissListener = std::function<void(engine::Node*)>;
    using OnFinished = std::function<void()>;

    ZFBasePopup();

    bool init() override;
    virtual void initBackgroundView();
    virtual void initContentView();
    virtual void addBackgroundChild(engine::Node* node, int z = 0, int tag = kInvalidTag);
    virtual void addContentChild(engine::Node* node, int z = 0, int tag = kInvalidTag);
    // Calls the dismiss listener with the popup, then removes the popup from its parent.
    virtual void dismiss();
    // Opacities 0 to 255; `onFinished` (may be empty) runs when the fade ends.
    virtual void runBackgroundFadeAction(OnFinished onFinished, float duration, std::uint8_t fromOpacity,
                                         std::uint8_t toOpacity);
    virtual void runBackgroundFadeInAction(OnFinished onFinished, float duration);
    virtual void runBackgroundFadeOutAction(OnFinished onFinished, float duration);
    virtual engine::Layout* getBackgroundView() const { return m_backgroundView.get(); }
    virtual void setBackgroundView(engine::Layout* view) { m_backgroundView = view; }
    virtual engine::Node* getContentView() const { return m_contentView.get(); }
    virtual void setContentView(engine::Node* view) { m_contentView = view; }
    virtual OnDismissListener getOnDismissListener() const { return m_onDismissListener; }
    virtual void setOnDismissListener(OnDismissListener listener) {
        m_onDismissListener = std::move(listener);
    }

    void onExit() override;

    // Screen touch locks taken by this popup's running animations.
    int getHeldTouchLocks() const { return m_heldTouchLocks; }

protected:
    // Locks the screen's touches for one animation of this popup; the matching unlock turns
    // the lock off (as each animation's end does) and forgets it.
    void lockScreenTouches();
    void unlockScreenTouches();
    // Runs `onFinished` with the popup kept alive for the call.
    void finishWith(const OnFinished& onFinished);

private:
    engine::RefPtr<engine::Layout> m_backgroundView;
    engine::RefPtr<engine::Node> m_contentView;
    OnDismissListener m_onDismissListener;
    engine::RefPtr<engine::TouchListener> m_touchListener;
    engine::RefPtr<engine::KeyboardListener> m_keyListener;
    int m_heldTouchLocks = 0;
};

} // namespace zanfir
