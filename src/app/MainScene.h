#pragma once
// The title screen: the play field runs behind it as a living backdrop, the game's title sits
// on top (a tap on it shows the credits), and the common menu leads into a run and to the
// popups. On the first launch the consent form is shown on the frame after the scene is in
// (the frame the scene comes in makes the title's one durable settings write); on the first
// launch of a day the daily login is counted. The back key opens the exit riddle; Space and
// Enter press START.

#include "app/BaseScene.h"
#include "app/PopupListener.h"

namespace zanfir {
class ConsentForm;
}

class MainScene : public BaseScene {
public:
    static constexpr int kTitleTag = 1;
    static constexpr const char* kTitlePicture = "images/game/TUK_title.png";
    static constexpr float kTitleOffset = 255.f;
    static constexpr const char* kScreenName = "main";
    static constexpr const char* kMusic = "sounds/bgm_main.mp3";
    static constexpr const char* kMusicDelayKey = "MAIN_SCENE_BGM_DELAY";
    static constexpr const char* kClickSound = "sounds/btn_click.mp3";
    static constexpr const char* kCreditEvent = "credit";
    static constexpr int kExitPopupZOrder = 1010;
    static constexpr int kCreditPopupZOrder = 1020;
    // How the title leaves while a ranking or shop popup covers the screen.
    static constexpr float kTitleSlideInDuration = 1.5f * 0.3f;
    static constexpr float kTitleSlideOutDuration = 0.3f;
    static constexpr const char* kConsentTitle = "Important";
    static constexpr const char* kConsentMessage =
        "We don't collect your personal data,\nhowever our ads suppliers may use\nthem to personalise ads "
        "for "
        "you. You'll\nfind links to our partner's privacy\npolicies in our Privacy Policy.\n\nYou can "
        "opt-out ads "
        "tracking from\ngame & device settings.";
    static const char* getPrivacyPolicyUrl();
    // The consent form of the first launch, with its texts.
    static engine::RefPtr<zanfir::ConsentForm> makeConsentForm();

    static engine::RefPtr<MainScene> create();
    bool init() override;
    void initBg();
    void initGiftListener();
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onClick(engine::Node* node) override;
    bool onBackKeyReleased() override;
    void replaceGame();
    // START of the bottom menu.
    engine::Node* getMainButton() const override;

    engine::Node* getTitleLayer() const { return m_titleLayer; }

private:
    void onPopupEvent(BasePopup* popup, PopupEventType type);
    void countDailyLogin();

    engine::Node* m_titleLayer = nullptr;
};
