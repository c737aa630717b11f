#pragma once
// A popup whose panel drops in from above over a dimmed screen: the background fades in over
// 0.15 s while the content view slides in over 0.25 s, and the reverse on exit (both times the
// enter / exit time scale). Entering switches the top menu's right-hand button to BACK,
// leaving switches it to SETTING (unless switched off). The exit riddle, the review prompt and
// the gift popup share this.

#include "engine/nodes/Sprite.h"
#include "popups/BasePopup.h"

#include <functional>
#include <string>

class PanelPopup : public BasePopup {
public:
    static constexpr float kEnterDuration = 0.25f;
    static constexpr float kExitDuration = 0.25f;
    static constexpr float kFadeDuration = 0.15f;

    explicit PanelPopup(PopupType type) : BasePopup(type) {}

    void initBackgroundView() override;
    void runEnterAction(float duration, OnFinished onFinished) override;
    void runEnterAction(OnFinished onFinished) override;
    void runExitAction(float duration, OnFinished onFinished) override;
    void runExitAction(OnFinished onFinished) override;

    // Null until makePanel.
    engine::Sprite* getPanel() const { return m_panel.get(); }
    // Off: entering and leaving leave the top menu as it is.
    void setSwitchesTopMenu(bool switches) { m_switchesTopMenu = switches; }

protected:
    // The panel picture at `position` in the content view (z-order 0); everything else of the
    // popup goes on it. Null when the picture cannot be made.
    engine::Sprite* makePanel(const std::string& file, const engine::Vec2& position);
    // A picture centred at `position` on the panel.
    engine::Sprite* addToPanel(const std::string& file, const engine::Vec2& position);
    // The centre of the panel in its own coordinates.
    engine::Vec2 panelCentre() const;
    // Under the panel: a window-sized touch area whose tap calls `onOutside` (may be empty: taps
    // around the panel are swallowed), and above it one over the panel that takes taps on the
    // panel between its buttons.
    void addTouchCatchers(std::function<void()> onOutside);

private:
    engine::RefPtr<engine::Sprite> m_panel;
    bool m_switchesTopMenu = true;
};
