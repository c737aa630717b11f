/*
 * Builds the settings panel with separate switches for effects, music and vibration and a
 * leaderboard button. All of them are children of the panel and placed from its centre, so they
 * move with it. The switches read their state once, while the content is built, and write each
 * change straight back.
 */
#include "popups/SettingPopup.h"

#include "app/TopMenuSwitch.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFNodeUtils.h"
#include "popups/PopupPictures.h"

namespace {
constexpr float kPanelY = 60.f; // above the screen's centre
constexpr float kTitleY = 236.f;
constexpr float kSideX = 172.f;
// The audio switches sit 4 units lower than the vibration switch.
constexpr float kAudioY = 92.f;
constexpr float kVibrationY = 96.f;
constexpr float kLeaderboardX = -88.f;
constexpr float kLeaderboardY = -80.f;
} // namespace

engine::RefPtr<SettingPopup> SettingPopup::create() {
    engine::RefPtr<SettingPopup> popup(new SettingPopup());
    return popup->init() ? popup : nullptr;
}

SettingPopup::SettingPopup() : MenuPanelPopup(PopupType::SETTING, TopMenuSwitch::kSetting) {}

bool SettingPopup::init() {
    return MenuPanelPopup::init();
}

void SettingPopup::initContentView() {
    MenuPanelPopup::initContentView();
    const engine::Size win = popup_pictures::winSize();
    engine::Sprite* panel = makePanel(popup_pictures::gameImage("TUK_popup_bg_settings.png"),
                                      {win.width / 2, win.height / 2 + kPanelY});
    // The controls need the panel as parent, so without it the switch and button pointers keep
    // their initial values.
    if (!panel) {
        return;
    }
    const engine::Vec2 middle = panelCentre();
    addToPanel(popup_pictures::gameImage("TUK_popup_title_settings.png"),
               middle + engine::Vec2(0.f, kTitleY));
    zanfir::ZFAudioEngine* audio = zanfir::ZFAudioEngine::getInstance();
    // The switch shows "on" while the engine stores "mute", so both directions negate: a muted
    // engine starts the switch off, and switching it on calls setEffectMute(false).
    m_effectSwitch = addSwitch(panel, "TUK_btn_effect_off.png", "TUK_btn_effect.png",
                               middle + engine::Vec2(-kSideX, kAudioY), !audio->isEffectMute(),
                               [](bool on) { zanfir::ZFAudioEngine::getInstance()->setEffectMute(!on); });
    // Independent of the effects, unlike the pause popup's single sound switch.
    m_musicSwitch = addSwitch(panel, "TUK_btn_bgm_off.png", "TUK_btn_bgm.png",
                              middle + engine::Vec2(0.f, kAudioY), !audio->isBGMMute(),
                              [](bool on) { zanfir::ZFAudioEngine::getInstance()->setBGMMute(!on); });
    m_vibrationSwitch =
        addSwitch(panel, "TUK_btn_vibrate_off.png", "TUK_btn_vibrate.png",
                  middle + engine::Vec2(kSideX, kVibrationY), isVibrationOn(), &setVibrationOn);
    // Changes nothing here itself; it carries the LEADERBOARD tag.
    m_leaderboardButton = addButton(panel, "TUK_btn_ranking_world.png",
                                    middle + engine::Vec2(kLeaderboardX, kLeaderboardY), LEADERBOARD);
}
