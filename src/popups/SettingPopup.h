#pragma once
// The settings opened from the top menu: switches for sound effects, music and vibration, and
// the games service's leaderboard button, reported to the menu listener. A tap outside the
// panel closes the popup.

#include "popups/MenuPanelPopup.h"

class SettingPopup : public MenuPanelPopup {
public:
    enum Tag : int { LEADERBOARD = 100 };

    static engine::RefPtr<SettingPopup> create();
    bool init() override;
    void initContentView() override;

    zanfir::ZFToggleButton* getEffectSwitch() const { return m_effectSwitch; }
    zanfir::ZFToggleButton* getMusicSwitch() const { return m_musicSwitch; }
    zanfir::ZFToggleButton* getVibrationSwitch() const { return m_vibrationSwitch; }
    zanfir::ZFButton* getLeaderboardButton() const { return m_leaderboardButton; }

protected:
    SettingPopup();
    void onOutsideTap() override { dismissWithAction(OnFinished()); }

private:
    // Children of the panel.
    zanfir::ZFToggleButton* m_effectSwitch = nullptr;
    zanfir::ZFToggleButton* m_musicSwitch = nullptr;
    zanfir::ZFToggleButton* m_vibrationSwitch = nullptr;
    zanfir::ZFButton* m_leaderboardButton = nullptr;
};
