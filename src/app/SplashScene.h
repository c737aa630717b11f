#pragma once
// The first scene: the maker's logo (at most every 30 minutes; the time it was last shown is
// stored) or else a saying, while the game configuration is read and the textures and sounds
// warm up. Once the picture, the start-up work and the warm-up are done, it resets the game
// manager and switches to the title screen, once. The back key does nothing here.
//
// The warm-up (ResourceHelper's steps) runs one step per frame from the second frame on: the
// first frame shows the logo or saying as soon as the scene is made. The number of frames it
// takes depends on the steps only, never on how long they take, so runs stay repeatable.

#include "app/BaseScene.h"
#include "app/ResourceHelper.h"

#include <cstddef>
#include <vector>

class SplashScene : public BaseScene {
public:
    static constexpr const char* kLogoViewTimeKey = "SPLASH_LOGO_VIEW_TIME";
    static constexpr double kLogoInterval = 1800.0; // seconds
    static constexpr const char* kCheckReplaceKey = "CHECK_REPLACE_MAIN_SCENE_SCHEDULER";
    static constexpr float kCheckReplaceInterval = 0.05f;
    static constexpr const char* kScreenNameKey = "SPLASH_SCREEN_NAME";
    static constexpr float kScreenNameDelay = 0.1f;
    static constexpr const char* kScreenName = "splash";
    static constexpr const char* kLaunchImageKey = "LAUNCH_IMAGE_SCHEDULER";
    static constexpr float kSayingDuration = 4.f;
    static constexpr const char* kSayingFont = "fonts/game_over.ttf";
    static constexpr float kSayingFontSize = 140.f;
    static constexpr float kAuthorFontSize = 110.f;
    static constexpr float kSayingLineWidth = 0.9f; // of the window width
    static constexpr float kSayingOffset = 40.f;
    static constexpr float kAuthorOffset = 20.f;
    static constexpr float kSayingFadeIn = 1.f;
    static constexpr float kAuthorDelay = 1.5f;
    static constexpr float kSayingHold = 3.5f;
    static constexpr float kSayingFadeOut = 0.5f;
    static constexpr const char* kWarmUpKey = "WARM_UP_SCHEDULER";

    static engine::RefPtr<SplashScene> create();
    bool init() override;

    void initLaunchImage();
    void login();
    void loginCompleted();
    void launchImageFinished();
    void replaceMainScene();
    virtual bool isLogoMode() const { return m_logoMode; }

    bool isLaunchImageDone() const { return m_launchImageDone; }
    bool isLoginFinished() const { return m_loginFinished; }
    bool isReplaceStarted() const { return m_replaceStarted; }
    // Every warm-up step has run.
    bool isWarmUpDone() const { return m_warmUpNext >= m_warmUp.size(); }
    // The saying's container while a saying is shown, else null.
    engine::Node* getSayingLayer() const { return m_sayingLayer; }

private:
    void showSaying();
    void runWarmUpStep();

    bool m_replaceStarted = false;
    bool m_launchImageDone = false;
    bool m_loginFinished = false;
    bool m_logoMode = true;
    engine::Node* m_sayingLayer = nullptr;
    std::vector<ResourceHelper::Step> m_warmUp;
    std::size_t m_warmUpNext = 0;
    bool m_firstFrameShown = false;
};
