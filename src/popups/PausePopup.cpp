/*
 * Fills the pause popup, placing title, switches and home button around the window's centre in the
 * content view. The switches act at once on sound and vibration, while home is given a tag for the
 * menu listener.
 */
#include "popups/PausePopup.h"

#include "app/TopMenuSwitch.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFNodeUtils.h"
#include "popups/PopupPictures.h"

namespace {
constexpr float kTitleY = 141.f;
constexpr float kSideX = 172.f;
constexpr float kSoundY = 6.f;
constexpr float kVibrationY = 10.f;
constexpr float kHomeY = 10.f;
} // namespace

engine::RefPtr<PausePopup> PausePopup::create() {
    // Held by the reference before init runs, so a popup that fails to build is released on
    // return.
    engine::RefPtr<PausePopup> popup(new PausePopup());
    return popup->init() ? popup : nullptr;
}

PausePopup::PausePopup() : MenuPanelPopup(PopupType::PAUSE, TopMenuSwitch::kPause) {}

bool PausePopup::init() {
    return MenuPanelPopup::init();
}

void PausePopup::initContentView() {
    MenuPanelPopup::initContentView();
    const engine::Size win = popup_pictures::winSize();
    const engine::Vec2 centre(win.width / 2, win.height / 2);
    engine::Node* content = getContentView();
    // The result is not needed: what follows is added to the content view, not to the panel.
    makePanel(popup_pictures::gameImage("TUK_popup_bg_pause.png"), centre);
    popup_pictures::addPicture(content, "TUK_popup_title_pause.png", centre + engine::Vec2(0.f, kTitleY));
    zanfir::ZFAudioEngine* audio = zanfir::ZFAudioEngine::getInstance();
    // Off only when effects and music are both muted. With effects muted and music audible the
    // switch starts on, and switching it off calls setMute(true).
    const bool soundOn = !(audio->isEffectMute() && audio->isBGMMute());
    m_soundSwitch = addSwitch(content, "TUK_btn_sound_off.png", "TUK_btn_sound.png",
                              centre + engine::Vec2(-kSideX, kSoundY), soundOn,
                              [](bool on) { zanfir::ZFAudioEngine::getInstance()->setMute(!on); });
    m_vibrationSwitch = addSwitch(content, "TUK_btn_vibrate_off.png", "TUK_btn_vibrate.png",
                                  centre + engine::Vec2(0.f, kVibrationY), isVibrationOn(), &setVibrationOn);
    m_homeButton = addButton(content, "TUK_btn_home.png", centre + engine::Vec2(kSideX, kHomeY), HOME);
}
