// The game played from launch through the real application delegate: splash (logo or saying by
// the 30 minutes), title, START, a run, its loss and end, the next run; the back key and going
// to the background in every state; requests that come while a switch is under way; the daily
// login; and the keys a desktop player uses.

#include "GameFlowScenarioSupport.h"
#include "support/FileCallCounter.h"

#include "engine/platform/Settings.h"
#include "engine/scene/Transition.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFDirector.h"
#include "player/CharacterManager.h"
#include "popups/ExitAlertPopup.h"
#include "popups/PanelPopup.h"

#include <fstream>
#include <iterator>
#include <string>

using namespace flow;

namespace {

// The pause popup slides in and out in this long.
constexpr float kPauseSlide = PanelPopup::kEnterDuration + 0.05f;

// Seconds from the launch to the title scene being fully in, and the transition it came with.
struct TitleArrival {
    bool logo = false;
    float seconds = 0.f;
    float fade = 0.f;
    bool crossFade = false;
};

TitleArrival arriveAtTitle() {
    TitleArrival arrival;
    const auto* splash = dynamic_cast<SplashScene*>(SceneManager::getScene());
    arrival.logo = splash && splash->isLogoMode();
    int frames = 0;
    while (SceneManager::getInstance()->getSceneType() != SceneType::MAIN && frames < 60 * 10) {
        engine::Director::getInstance()->stepFrame();
        ++frames;
    }
    engine::Director::getInstance()->stepFrame();
    ++frames;
    auto* transition =
        dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene());
    if (transition) {
        arrival.fade = transition->getDuration();
        arrival.crossFade = dynamic_cast<engine::TransitionCrossFade*>(transition) != nullptr;
    }
    arrival.seconds = static_cast<float>(frames) / 60.f;
    return arrival;
}

TEST_F(GameFlow, TheSplashShowsTheLogoAtMostEveryThirtyMinutesElseASaying) {
    const struct {
        int minutesLater; // since the previous launch
        bool logo;
    } launches[] = {{0, true}, {10, false}, {19, false}, {31, true}, {29, false}};
    bool first = true;
    for (const auto& step : launches) {
        clock().advanceSeconds(step.minutesLater * 60);
        if (first) {
            launch();
            first = false;
        } else {
            relaunch();
        }
        ASSERT_EQ(kind(), SceneType::SPLASH);
        const TitleArrival arrival = arriveAtTitle();
        EXPECT_EQ(arrival.logo, step.logo) << step.minutesLater;
        if (step.logo) {
            // 3.5 s of logo, then a 1.5 s cross-fade; the time it was shown is stored.
            EXPECT_NEAR(arrival.seconds, 3.5f, 0.1f);
            EXPECT_TRUE(arrival.crossFade);
            EXPECT_FLOAT_EQ(arrival.fade, SceneManager::REPLACE_DURATION_SPLASH_TO_MAIN);
            EXPECT_DOUBLE_EQ(engine::Settings::getInstance()->getDouble(SplashScene::kLogoViewTimeKey),
                             static_cast<double>(engine::Clock::nowMicroseconds()) / 1e6);
        } else {
            // 4 s of saying, then a 0.3 s fade through black.
            EXPECT_NEAR(arrival.seconds, 4.f, 0.1f);
            EXPECT_FALSE(arrival.crossFade);
            EXPECT_FLOAT_EQ(arrival.fade, SceneManager::REPLACE_DURATION_MAIN);
        }
        EXPECT_TRUE(waitFor(SceneType::MAIN, 2.f));
        // The splash reset the game manager on its way out; the title has a living play field.
        ASSERT_NE(view(), nullptr);
        EXPECT_FALSE(view()->isOnGameScene());
        EXPECT_EQ(view()->getParent(), SceneManager::getScene());
    }
}

// Each piece of the launch stores and flushes its settings (launch statistics, sound switches,
// the configuration's version, the ranking, the characters, the logo's time); they reach the
// disk in one write, and all of them before the first frame.
TEST_F(GameFlow, TheLaunchWritesItsSettingsOnceAndBeforeTheFirstFrame) {
    tuk_test::FileCallCounter counter;
    const auto renames = [&counter] { return counter.count("rename"); };
    launch();
    // The configuration's copy, then the settings.
    EXPECT_EQ(renames(), 2);
    const std::string file = engine::Settings::getInstance()->getFilePath();
    std::ifstream in(file, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* key : {"ZANFIR_RUN_COUNT", "ZANFIR_BGM_MUTE", "EXTERNAL_GAME_CONFIG_FILE_VERSION", "RANKING",
                            "SELECTED_CHARACTER", SplashScene::kLogoViewTimeKey}) {
        EXPECT_NE(written.find(std::string("\"") + key + "\""), std::string::npos) << key;
    }
    counter.reset();
    clock().advanceSeconds(60);
    relaunch(); // a saying: only the launch statistics change
    EXPECT_EQ(renames(), 1);
}

// A run's end stores its records (character statistics, ranking, best score, play counts) in
// one write, and they are on disk once the end is broadcast.
TEST_F(GameFlow, TheEndOfARunWritesItsRecordsOnce) {
    launch();
    startRunFromTitle();
    press(winningButton());
    tuk_test::FileCallCounter counter;
    press(losingButton());
    stepFrames(framesFor(GameScene::kGameOverDelay) + 1);
    ASSERT_TRUE(game()->isGameOver());
    EXPECT_EQ(counter.count("rename"), 1);
    std::ifstream in(engine::Settings::getInstance()->getFilePath(), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(written.find("\"BEST_SCORE\": 1,"), std::string::npos) << written.substr(0, 400);
}

TEST_F(GameFlow, StartARunLoseItAndStartTheNextFromTheGameOverScreen) {
    launch();
    startRunFromTitle();
    auto* run = sceneAs<GameScene>();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(SceneManager::getInstance()->getPreviousSceneType(), SceneType::MAIN);
    EXPECT_EQ(game()->getView(), view());
    EXPECT_FALSE(run->getTouchBlocker()->isVisible());
    EXPECT_EQ(menu()->getTopMenu()->getSelectedRightMenu(), TopMenu::PAUSE);
    EXPECT_FALSE(menu()->getBottomMenu()->isVisible());

    press(losingButton());
    EXPECT_TRUE(game()->isPreGameOver());
    EXPECT_TRUE(run->getTouchBlocker()->isVisible());
    EXPECT_FALSE(menu()->getTopMenu()->isVisible());
    stepFrames(framesFor(GameScene::kGameOverDelay) - 2);
    EXPECT_FALSE(game()->isGameOver()) << "the game-over delay is 1 s";
    stepFrames(2);
    ASSERT_TRUE(game()->isGameOver()); // score 0 is not continuable

    // The menus come in: settings at the top, START at the bottom.
    stepFrames(framesFor(BottomMenu::SLIDE_IN_DURATION) + 1);
    EXPECT_TRUE(menu()->getTopMenu()->isVisible());
    EXPECT_EQ(menu()->getTopMenu()->getSelectedRightMenu(), TopMenu::SETTING);
    EXPECT_TRUE(menu()->getBottomMenu()->isOpened());
    EXPECT_TRUE(menu()->getBottomMenu()->isTouchEnabled());
    press(startButton());
    EXPECT_NE(sceneAs<GameScene>(), run) << "a fresh game scene";
    ASSERT_TRUE(waitFor(SceneType::GAME, 2.f));
    EXPECT_FALSE(game()->isGameOver());
    EXPECT_EQ(game()->getScore(), 0);
    press(winningButton());
    EXPECT_EQ(game()->getScore(), 1);
}

TEST_F(GameFlow, TheBackKeyInEveryState) {
    launch();
    // Splash: nothing.
    pressKey(engine::KeyCode::Back);
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());

    // Title: the exit riddle, once; its quitting sign ends the program.
    ASSERT_TRUE(waitFor(SceneType::MAIN));
    pressKey(engine::KeyCode::Back);
    ASSERT_EQ(PopupManager::getPopupCount(), 1);
    EXPECT_NE(PopupManager::getPopup(PopupType::EXIT_APP), nullptr);
    pressKey(engine::KeyCode::Back); // while it comes in: swallowed
    stepFrames(framesFor(1.f));
    EXPECT_EQ(PopupManager::getPopupCount(), 1) << "no second riddle, none closed";
    pressKey(engine::KeyCode::Back);
    stepFrames(framesFor(1.f));
    EXPECT_EQ(PopupManager::getPopupCount(), 0) << "the back key closed the riddle";
    pressKey(engine::KeyCode::Back);
    auto* riddle = dynamic_cast<ExitAlertPopup*>(PopupManager::getPopup(PopupType::EXIT_APP));
    ASSERT_NE(riddle, nullptr);
    stepFrames(framesFor(1.f));
    press(riddle->getQuitButton());
    stepFrames(framesFor(1.f));
    EXPECT_TRUE(engine::Director::getInstance()->isEndRequested());
}

TEST_F(GameFlow, TheBackKeyPausesAndResumesARunAndIsLeftToTheEndOfARun) {
    launch();
    startRunFromTitle();
    press(winningButton());
    pressKey(engine::KeyCode::Back);
    EXPECT_TRUE(game()->isGamePaused());
    EXPECT_TRUE(sceneAs<GameScene>()->getTouchBlocker()->isVisible());
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested()) << "never a quit in a run";
    EXPECT_TRUE(PopupManager::exists(PopupType::PAUSE));
    press(winningButton());
    EXPECT_EQ(game()->getScore(), 1) << "no press while paused";
    stepFrames(framesFor(kPauseSlide));
    pressKey(engine::KeyCode::Back); // the pause popup's resume
    stepFrames(framesFor(kPauseSlide));
    EXPECT_FALSE(game()->isGamePaused());
    EXPECT_FALSE(PopupManager::exists(PopupType::PAUSE));
    press(winningButton());
    EXPECT_EQ(game()->getScore(), 2);

    // The pause button opens it too; the top menu's back button resumes.
    press(menu()->getTopMenu()->getButton(TopMenu::PAUSE));
    EXPECT_TRUE(game()->isGamePaused());
    stepFrames(framesFor(kPauseSlide));
    press(menu()->getTopMenu()->getButton(TopMenu::BACK));
    stepFrames(framesFor(kPauseSlide));
    EXPECT_FALSE(game()->isGamePaused());

    press(losingButton());
    pressKey(engine::KeyCode::Back); // during the game-over delay
    EXPECT_FALSE(game()->isGamePaused());
    stepFrames(framesFor(1.2f));
    ASSERT_TRUE(game()->isGameOver());
    ASSERT_NE(PopupManager::getPopup(PopupType::GAME_OVER), nullptr);
    stepFrames(framesFor(1.f));      // the game over popup has come in
    pressKey(engine::KeyCode::Back); // the game over popup asks the exit riddle
    EXPECT_FALSE(game()->isGamePaused());
    EXPECT_EQ(kind(), SceneType::GAME);
    EXPECT_NE(PopupManager::getPopup(PopupType::EXIT_APP), nullptr);
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
}

TEST_F(GameFlow, GoingToTheBackgroundPausesOnlyARunInPlay) {
    launch();
    startRunFromTitle();
    press(winningButton());
    m_app->applicationDidEnterBackground();
    EXPECT_TRUE(game()->isGamePaused());
    EXPECT_TRUE(engine::Director::getInstance()->isAnimationStopped());
    m_app->applicationDidEnterBackground(); // a second notice changes nothing
    m_app->applicationWillEnterForeground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimationStopped());
    EXPECT_TRUE(game()->isGamePaused()) << "the run waits for the player";
    stepFrames(framesFor(kPauseSlide));
    pressKey(engine::KeyCode::Back);
    stepFrames(framesFor(kPauseSlide));
    EXPECT_FALSE(game()->isGamePaused());

    // During the 1 s game-over delay: no pause.
    press(losingButton());
    stepFrames(framesFor(0.5f));
    m_app->applicationDidEnterBackground();
    EXPECT_FALSE(game()->isGamePaused());
    EXPECT_TRUE(engine::Director::getInstance()->isAnimationStopped());
    m_app->applicationWillEnterForeground();
    stepFrames(framesFor(0.6f));
    EXPECT_TRUE(game()->isGameOver());
    m_app->applicationDidEnterBackground(); // on the game-over screen: no pause either
    EXPECT_FALSE(game()->isGamePaused());
    m_app->applicationWillEnterForeground();
}

TEST_F(GameFlow, GoingToTheBackgroundDuringTheFadeIntoARunStartsItPaused) {
    launch();
    ASSERT_TRUE(waitFor(SceneType::MAIN));
    press(startButton());
    ASSERT_EQ(kind(), SceneType::GAME);
    stepFrames(5); // mid-fade
    m_app->applicationDidEnterBackground();
    m_app->applicationWillEnterForeground();
    ASSERT_TRUE(waitFor(SceneType::GAME, 2.f));
    EXPECT_TRUE(game()->isGamePaused()) << "the run began while the app was away";
    press(winningButton());
    EXPECT_EQ(game()->getScore(), 0);
    stepFrames(framesFor(kPauseSlide));
    pressKey(engine::KeyCode::Back);
    stepFrames(framesFor(kPauseSlide));
    EXPECT_FALSE(game()->isGamePaused());
}

TEST_F(GameFlow, ASecondSwitchRequestWithinATenthOfASecondIsDropped) {
    launch();
    ASSERT_TRUE(waitFor(SceneType::MAIN));
    BaseScene* title = SceneManager::getScene();
    press(startButton());
    BaseScene* run = SceneManager::getScene();
    ASSERT_NE(run, title);
    // START again through the key, in the next frames: the switch is under way.
    pressKey(engine::KeyCode::Enter);
    stepFrames(2);
    EXPECT_FALSE(SceneManager::getInstance()->replace(SceneType::MAIN));
    EXPECT_EQ(SceneManager::getScene(), run);
    EXPECT_EQ(SceneManager::getInstance()->getPreviousSceneType(), SceneType::MAIN);
    ASSERT_TRUE(waitFor(SceneType::GAME, 2.f));
    EXPECT_EQ(SceneManager::getScene(), run);
}

TEST_F(GameFlow, KeysPressTheMainButtonAndTheSignsOnlyInARun) {
    launch();
    ASSERT_TRUE(waitFor(SceneType::MAIN));
    pressKey(engine::KeyCode::Left); // no sign buttons on the title
    EXPECT_EQ(kind(), SceneType::MAIN);
    pressKey(engine::KeyCode::Space);
    EXPECT_EQ(kind(), SceneType::GAME) << "Space pressed START";
    ASSERT_TRUE(waitFor(SceneType::GAME, 2.f));

    const TUKType block = view()->getBlockLayer()->getFirstBlock()->getType();
    const TUKType sign = TUKRule::getWinningType(block);
    const engine::KeyCode key = sign == ROCK    ? engine::KeyCode::Left
                                : sign == PAPER ? engine::KeyCode::Down
                                                : engine::KeyCode::Right;
    pressKey(key);
    EXPECT_EQ(game()->getScore(), 1);
    pressKey(engine::KeyCode::Enter); // no main button in play
    EXPECT_EQ(kind(), SceneType::GAME);

    press(losingButton());
    stepFrames(framesFor(1.5f));
    ASSERT_TRUE(game()->isGameOver());
    BaseScene* over = SceneManager::getScene();
    pressKey(engine::KeyCode::Enter);
    EXPECT_NE(SceneManager::getScene(), over) << "Enter pressed START on the game-over screen";
}

TEST_F(GameFlow, TheDailyLoginCountsOnTheFirstTitleOfEachDay) {
    // The shipped package with a character that daily logins unlock.
    auto dailyLogins = [] {
        const PackageDB* record = CharacterManager::getInstance()->getPackageDB("legends");
        return record ? record->getFieldValue(PackageDB::DAILY_LOGIN) : -1;
    };
    {
        launch();
        tuk_test::FileCallCounter counter;
        ASSERT_TRUE(waitFor(SceneType::MAIN));
        EXPECT_EQ(dailyLogins(), 1);
        // The title's arrival stores the login's records in one write.
        EXPECT_EQ(counter.count("rename"), 1);
    }

    // Back to the title after a run: not the first title after the splash.
    startRunFromTitle();
    sceneAs<GameScene>()->replaceMain();
    ASSERT_TRUE(waitFor(SceneType::MAIN, 2.f));
    EXPECT_EQ(dailyLogins(), 1);

    clock().advanceSeconds(3600); // the same day
    relaunch();
    ASSERT_TRUE(waitFor(SceneType::MAIN));
    EXPECT_EQ(dailyLogins(), 1);

    clock().setLocalTime(2024, 3, 6, 0, 5, 0); // past midnight
    relaunch();
    ASSERT_TRUE(waitFor(SceneType::MAIN));
    EXPECT_EQ(dailyLogins(), 2);
}

TEST_F(GameFlow, FeverInterruptedByTheBackgroundAndAWayBackToTheTitleLeavesNothingBehind) {
    launch();
    startRunFromTitle();
    for (int i = 0; i < 400 && game()->getGameMode() == NORMAL; ++i) {
        press(winningButton());
        stepFrames(2);
    }
    ASSERT_EQ(game()->getGameMode(), FEVER);
    m_app->applicationDidEnterBackground();
    m_app->applicationWillEnterForeground();
    ASSERT_TRUE(game()->isGamePaused());
    sceneAs<GameScene>()->replaceMain(); // the pause popup's home button
    EXPECT_EQ(game()->getView(), nullptr);
    EXPECT_EQ(game()->getGameMode(), NORMAL);
    // Anything of the old run that still asks for fever finds no view and schedules nothing.
    game()->onFeverMode();
    ASSERT_TRUE(waitFor(SceneType::MAIN, 2.f));
    stepFrames(framesFor(5.f)); // longer than a fever lasts: no stray end of fever arrives

    startRunFromTitle();
    EXPECT_EQ(game()->getGameMode(), NORMAL);
    EXPECT_FALSE(view()->isScheduled(GameManager::kFeverEndKey));
    game()->onFeverMode();
    EXPECT_TRUE(view()->isScheduled(GameManager::kFeverEndKey)) << "the new run's fever ends on its own view";
}

TEST_F(GameFlow, OnAPadShapedWindowTheDesignAreaIsWiderAndTheMenuUsesThePadPictures) {
    launch(true);
    ASSERT_TRUE(waitFor(SceneType::MAIN));
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getVisibleSize().width, AppDelegate::kPadDesignWidth);
    zanfir::ZFButton* start = startButton();
    ASSERT_NE(start, nullptr);
    EXPECT_NEAR(start->getPosition().x, AppDelegate::kPadDesignWidth / 2.f, 0.5f);
    EXPECT_EQ(BottomMenu::picturePath("TUK_btn_start.png"), "images/game/ipad/TUK_btn_start.png");
}

} // namespace

namespace {

TEST_F(GameFlow, TheBotPlaysFromTheTitleAndStartsTheNextRunItself) {
    AppDelegate::Launch withBot;
    Bot::Options bot;
    bot.missRate = 0.05f; // loses after a few dozen points
    bot.seed = 3;
    withBot.bot = bot;
    withBot.botRunSeed = 17;
    launch(false, withBot);
    ASSERT_TRUE(waitFor(SceneType::MAIN));
    ASSERT_TRUE(waitFor(SceneType::GAME, 3.f)) << "the pilot pressed START";
    EXPECT_EQ(SceneManager::getInstance()->getPreviousSceneType(), SceneType::MAIN);
    BaseScene* first = SceneManager::getScene();
    for (int i = 0; i < 60 * 120 && !m_app->getLastSummary(); ++i) {
        stepFrames(1);
    }
    ASSERT_TRUE(m_app->getLastSummary().has_value()) << "the run ended and was reported";
    EXPECT_TRUE(m_app->getLastSummary()->finished);
    EXPECT_EQ(m_app->getLastSummary()->score, game()->getScore());
    for (int i = 0; i < 60 * 10 && SceneManager::getScene() == first; ++i) {
        stepFrames(1);
    }
    EXPECT_NE(SceneManager::getScene(), first) << "START again on the game-over screen";
    EXPECT_EQ(kind(), SceneType::GAME);
}

} // namespace
