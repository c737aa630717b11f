#pragma once
// The shared design of the pause and settings popups, over the dimmed sliding panel: every
// button and switch plays the click sound, buttons are reported through one menu listener with
// their tag, a tap outside the panel (once the panel has arrived) goes to onOutsideTap(), and
// leaving puts back the popup's own top menu button. What a button does is the owner's business.
//
// The outside-tap catchers are children of the popup, below the content view, so the panel's
// buttons hear first and the panel itself swallows taps between them.

#include "engine/ui/Widget.h"
#include "framework/ZFButton.h"
#include "framework/ZFToggleButton.h"
#include "popups/PanelPopup.h"

#include <functional>
#include <string>

class MenuPanelPopup : public PanelPopup {
public:
    using OnClickMenuListener = std::function<void(int tag)>;

    static constexpr float kZoomScale = 0.07f;

    virtual OnClickMenuListener getOnClickMenuListener() const { return m_onClickMenuListener; }
    virtual void setOnClickMenuListener(OnClickMenuListener listener) {
        m_onClickMenuListener = std::move(listener);
    }

    void onEnter() override;
    void onEnterActionFinished() override;
    // The panel's exit, then the popup's own top menu button back.
    void runExitAction(float duration, OnFinished onFinished) override;
    using PanelPopup::runExitAction;
    // Calls the menu listener with `tag`, the popup kept alive meanwhile.
    void performListener(int tag);

    // The catcher of taps outside the panel; null until the enter animation has finished.
    engine::Widget* getOutsideTapCatcher() const { return m_outsideTap.get(); }

    // The stored vibration switch (default on) and storing it, flushed, as both popups do.
    static bool isVibrationOn();
    static void setVibrationOn(bool on);

protected:
    // `exitTopMenu`: the top menu's right-hand button shown again when the popup leaves.
    MenuPanelPopup(PopupType type, int exitTopMenu) : PanelPopup(type), m_exitTopMenu(exitTopMenu) {}

    virtual void onOutsideTap() = 0;

    // A picture button reporting `tag`.
    zanfir::ZFButton* addButton(engine::Node* parent, const std::string& picture,
                                const engine::Vec2& position, int tag);
    // An on/off switch ("on" is the selected face) starting at `on`; `onChanged` gets the new
    // state after the click sound.
    zanfir::ZFToggleButton* addSwitch(engine::Node* parent, const std::string& offPicture,
                                      const std::string& onPicture, const engine::Vec2& position, bool on,
                                      std::function<void(bool on)> onChanged);

private:
    int m_exitTopMenu;
    OnClickMenuListener m_onClickMenuListener;
    engine::RefPtr<engine::Widget> m_outsideTap;
    engine::RefPtr<engine::Widget> m_panelTap;
};
