#pragma once
// The game's layer over the framework popup: every popup registers with the popup manager when
// it is initialised and unregisters when it leaves its scene (or is destroyed), reports its life
// as PopupEventType events (to the manager's listeners first, then to its own event listener),
// tracks whether its enter or exit animation runs, slides its content view in and out, and turns
// the back key into a press of the top menu's right-hand button (BACK or CLOSE), for the front
// popup only.
//
// Concrete popups override runEnterAction / runExitAction: they call the base first (which sets
// the flag and reports the start), animate with durations times the enter / exit time scale,
// and at the end call onEnterActionFinished() / onExitActionFinished() and then their
// onFinished. Without a common menu on the scene the popup still works; it only leaves the menu
// alone and does not take the back key.

#include "engine/nodes/Sprite.h"
#include "framework/ZFBasePopup.h"
#include "popups/PopupEventType.h"
#include "popups/PopupType.h"

#include <cstdint>
#include <functional>

class GameView;
class PopupManager;

class BasePopup : public zanfir::ZFBasePopup {
public:
    using OnPopupEventListener = std::function<void(engine::Node*, PopupEventType)>;
    // Opacity of the black dim every full-screen popup lays over the scene.
    static constexpr std::uint8_t kDimOpacity = 191;

    explicit BasePopup(PopupType type);
    ~BasePopup() override;

    // The framework popup's initialisation, then registration with the popup manager.
    bool init() override;

    // Acts only for the front popup; see the .cpp for the rule. True when handled.
    bool onBackKeyReleased() override;
    virtual void onPopupEvent(PopupEventType type);
    // Solid fill of the background view: the colour's rgb at fill opacity c.a.
    virtual void setBackgroundColor(const engine::Color4B& color);
    // Runs the exit animation (unless ignoreDismissAction), then onFinished, then dismiss().
    virtual void dismissWithAction(OnFinished onFinished);
    virtual void runEnterAction(float duration, OnFinished onFinished);
    virtual void runEnterAction(OnFinished onFinished);
    virtual void runExitAction(float duration, OnFinished onFinished);
    virtual void runExitAction(OnFinished onFinished);
    virtual void onEnterActionFinished();
    virtual void onExitActionFinished();
    // Moves the content view from `from` to `to` in a straight line; screen touches are locked
    // meanwhile.
    virtual void runSlideAction(OnFinished onFinished, float duration, const engine::Vec2& from,
                                const engine::Vec2& to);
    // Drops in from one screen above / rises out to it.
    virtual void runSlideInAction(OnFinished onFinished, float duration);
    virtual void runSlideOutAction(OnFinished onFinished, float duration);
    // The whole enter (exit) action of a popup that slides its content from `away` to its place
    // (back to `away`): the slide, then onEnterActionFinished() (onExitActionFinished()) and the
    // callback.
    void runSlideEnterAction(float duration, OnFinished callback, const engine::Vec2& away);
    void runSlideExitAction(float duration, OnFinished callback, const engine::Vec2& away);
    virtual PopupType getType() const { return m_type; }
    // True for a popup that answers Space/Enter itself while it is in front (the scene's main
    // button then stays unpressed).
    virtual bool takesMainKeys() const { return false; }
    virtual OnPopupEventListener getOnPopupEventListener() const { return m_onPopupEventListener; }
    virtual void setOnPopupEventListener(OnPopupEventListener listener) {
        m_onPopupEventListener = std::move(listener);
    }
    virtual float getEnterTimeScale() const { return m_enterTimeScale; }
    virtual void setEnterTimeScale(float scale) { m_enterTimeScale = scale; }
    virtual float getExitTimeScale() const { return m_exitTimeScale; }
    virtual void setExitTimeScale(float scale) { m_exitTimeScale = scale; }
    virtual bool isRunningEnterAction() const { return m_runningEnterAction; }
    virtual void setRunningEnterAction(bool running) { m_runningEnterAction = running; }
    virtual bool isRunningExitAction() const { return m_runningExitAction; }
    virtual void setRunningExitAction(bool running) { m_runningExitAction = running; }
    virtual bool isIgnoreDismissAction() const { return m_ignoreDismissAction; }
    virtual void setIgnoreDismissAction(bool ignore) { m_ignoreDismissAction = ignore; }
    // The top menu's right-hand button when the enter animation started; -1 without a menu.
    virtual int getToRestoreTopMenu() const { return m_toRestoreTopMenu; }
    virtual void setToRestoreTopMenu(int tag) { m_toRestoreTopMenu = tag; }

    void onEnter() override;
    void onExit() override;

protected:
    // Switches the top menu's right-hand button with the usual swap, when there is a menu.
    void setTopMenuRightButton(int tag);
    // The popup's panel, opaque but for a thin rounded edge (a child of the content view):
    // while the popup is on the play field's scene and at rest (no enter or exit animation,
    // shown, fully opaque, not rotated), the play field does not draw what the panel hides.
    void setOpaquePanel(engine::Sprite* panel) { m_opaquePanel = panel; }

private:
    void unregister();
    // The panel's opaque part in world space now, or an empty rectangle.
    engine::Rect getCoveredRect() const;
    void uncoverPlayField();

    PopupManager* m_popupManager;
    PopupType m_type;
    OnPopupEventListener m_onPopupEventListener;
    float m_enterTimeScale = 1.f;
    float m_exitTimeScale = 1.f;
    bool m_runningEnterAction = false;
    bool m_runningExitAction = false;
    bool m_ignoreDismissAction = false;
    engine::Sprite* m_opaquePanel = nullptr;
    engine::RefPtr<GameView> m_coveredView;
    int m_toRestoreTopMenu = -1;
};
