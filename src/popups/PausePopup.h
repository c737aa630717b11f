#pragma once
// The popup that interrupts a run: resume (also any tap outside the panel, and the top menu's
// back button), home, and quick switches for sound (effects and music together) and
// vibration. The buttons are reported to the menu listener; the game scene resumes the run or
// leaves for the title screen.

#include "popups/MenuPanelPopup.h"

class PausePopup : public MenuPanelPopup {
public:
    enum Tag : int { RESUME = 100, HOME = 101 };

    static engine::RefPtr<PausePopup> create();
    bool init() override;
    void initContentView() override;

    zanfir::ZFToggleButton* getSoundSwitch() const { return m_soundSwitch; }
    zanfir::ZFToggleButton* getVibrationSwitch() const { return m_vibrationSwitch; }
    zanfir::ZFButton* getHomeButton() const { return m_homeButton; }

protected:
    PausePopup();
    void onOutsideTap() override { performListener(RESUME); }

private:
    // Children of the content view.
    zanfir::ZFToggleButton* m_soundSwitch = nullptr;
    zanfir::ZFToggleButton* m_vibrationSwitch = nullptr;
    zanfir::ZFButton* m_homeButton = nullptr;
};
