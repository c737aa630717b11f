// The flows of the end of a run played through the real popups, from launch: pause, resume and
// home; continue within the countdown and by time-out; a new record at place 3 and at place 8
// followed by the game over with its blinking row; the cross from game over to the ranking and
// back; the back key on each popup; the settings switches across a relaunch.

#include "GameFlowScenarioSupport.h"

#include "engine/platform/Settings.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFDirector.h"
#include "host/DesktopHost.h"
#include "host/GamesService.h"
#include "player/RankingManager.h"
#include "popups/ContinuePopup.h"
#include "popups/GameOverPopup.h"
#include "popups/NewRecordPopup.h"
#include "popups/PausePopup.h"
#include "popups/RankingPopup.h"
#include "popups/SettingPopup.h"

using namespace flow;

namespace {

class EndOfRunFlow : public GameFlow {
protected:
    // A run from the title played by winning presses until it has reached `score`.
    void playTo(int score) {
        startRunFromTitle();
        for (int i = 0; i < 20 * score && game()->getScore() < score && !game()->isPreGameOver(); ++i) {
            press(winningButton());
        }
        ASSERT_EQ(game()->getScore(), score);
    }
    // A lost run: the losing press (after a fever mode has ended, or the gauge running out
    // during it), then the 1 s delay.
    void lose() {
        for (int i = 0; i < framesFor(20.f) && !losingButton() && !game()->isPreGameOver(); ++i) {
            stepFrames(1);
        }
        if (!game()->isPreGameOver()) {
            press(losingButton());
        }
        ASSERT_TRUE(game()->isPreGameOver());
        stepFrames(framesFor(GameScene::kGameOverDelay) + 1);
    }
    template <class T> static T* popup(PopupType type) {
        return dynamic_cast<T*>(PopupManager::getPopup(type));
    }
    // Lets the continue countdown run out fast: ten taps, then "0" plays out and the popup leaves.
    static void declineContinue() {
        stepFrames(framesFor(0.5f));
        for (int i = 0; i < 10; ++i) {
            tapAt({100.f, 1000.f});
            stepFrames(1);
        }
        stepFrames(framesFor(1.5f));
    }
    static void settle(float seconds = 0.35f) { stepFrames(framesFor(seconds)); }
    // A finger down and up at a point of the screen, in the next frame, which is stepped.
    static void tapAt(engine::Vec2 at) {
        engine::Director::getInstance()->queueInput([at](engine::EventDispatcher& d) {
            d.touchBegan(7, at);
            d.touchEnded(7, at);
        });
        stepFrames(1);
    }
};

TEST_F(EndOfRunFlow, PauseResumesAndGoesHome) {
    launch();
    startRunFromTitle();
    press(winningButton());
    press(menu()->getTopMenu()->getButton(TopMenu::PAUSE));
    PausePopup* pause = popup<PausePopup>(PopupType::PAUSE);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getTag(), GameScene::kPausePopupTag);
    settle();
    tapAt({360.f, 1100.f}); // a tap outside the panel resumes
    settle();
    EXPECT_FALSE(game()->isGamePaused());
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
    press(winningButton());
    EXPECT_EQ(game()->getScore(), 2);

    pressKey(engine::KeyCode::Back);
    settle();
    PausePopup* again = popup<PausePopup>(PopupType::PAUSE);
    ASSERT_NE(again, nullptr);
    press(again->getHomeButton());
    EXPECT_TRUE(waitFor(SceneType::MAIN, 2.f));
}

TEST_F(EndOfRunFlow, ContinueWithinTheCountdownRestoresTheRunOnce) {
    launch();
    playTo(60);
    lose();
    ContinuePopup* offer = popup<ContinuePopup>(PopupType::CONTINUE);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getTag(), GameScene::kContinuePopupTag);
    pressKey(engine::KeyCode::Back); // nothing: the countdown goes on
    settle(0.5f);
    tapAt({100.f, 1000.f}); // a tap skips a number
    EXPECT_EQ(offer->getCount(), 9);
    press(offer->getContinueButton());
    EXPECT_TRUE(zanfir::ZFDirector::getInstance()->isScreenTouchLocked()); // the curtain
    settle(0.45f);
    EXPECT_FALSE(PopupManager::exists(PopupType::CONTINUE));
    EXPECT_FALSE(game()->isPreGameOver());
    EXPECT_EQ(game()->getContinueCount(), 1);
    settle(0.5f);
    EXPECT_FALSE(zanfir::ZFDirector::getInstance()->isScreenTouchLocked());
    press(winningButton());
    EXPECT_EQ(game()->getScore(), 61);
    lose(); // no second continue
    EXPECT_FALSE(PopupManager::exists(PopupType::CONTINUE));
    EXPECT_TRUE(game()->isGameOver());
    EXPECT_TRUE(PopupManager::exists(PopupType::GAME_OVER));
}

TEST_F(EndOfRunFlow, TimeOutEndsTheRunOnTheGameOverScreen) {
    launch();
    playTo(55);
    lose();
    ASSERT_TRUE(PopupManager::exists(PopupType::CONTINUE));
    stepFrames(framesFor(0.4f + 11.f + 0.4f)); // enter, "10" to "0", exit
    EXPECT_FALSE(PopupManager::exists(PopupType::CONTINUE));
    ASSERT_TRUE(game()->isGameOver());
    auto* over = popup<GameOverPopup>(PopupType::GAME_OVER);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->getScore(), 55);
    for (const RecordRowView* row : over->getRows()) {
        EXPECT_EQ(row->getColor(), RecordRowView::kNormalColor); // 55 is not in the top three
    }
}

// Place 3: the list stays; the name is entered with the keys; the game over follows with the
// new record blinking in its top three, and the table is stored.
TEST_F(EndOfRunFlow, NewRecordAtPlaceThreeThenTheGameOverShowsItBlinking) {
    launch();
    playTo(850);
    lose();
    declineContinue();
    auto* record = popup<NewRecordPopup>(PopupType::NEW_RECORD);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getRecord().ranking, 3);
    pressKey(engine::KeyCode::Back); // nothing while the name is not entered
    EXPECT_TRUE(PopupManager::exists(PopupType::NEW_RECORD));
    settle(3.f);
    EXPECT_EQ(record->getRowsContainer()->getPosition(), engine::Vec2());
    pressKey(engine::KeyCode::Down); // A -> 9
    EXPECT_EQ(record->getBoard()->getEnteredName(), "9AA");
    pressKey(engine::KeyCode::Right);
    pressKey(engine::KeyCode::Up); // A -> B
    EXPECT_EQ(record->getBoard()->getEnteredName(), "9BA");
    pressKey(engine::KeyCode::Enter);
    settle(2.f + 0.4f);
    EXPECT_FALSE(PopupManager::exists(PopupType::NEW_RECORD));
    auto* over = popup<GameOverPopup>(PopupType::GAME_OVER);
    ASSERT_NE(over, nullptr);
    settle(0.4f);
    EXPECT_EQ(over->getRows()[2]->getRecord(), (RankingRecord{3, 850, "9BA"}));
    EXPECT_EQ(over->getRows()[2]->getColor(), RecordRowView::kHighlightColor);
    EXPECT_NE(engine::Settings::getInstance()->getString("RANKING").find(
                  R"({"ranking":3,"score":850,"name":"9BA"})"),
              std::string::npos);
    EXPECT_EQ(RankingManager::getBestScore(), 850);

    // The table and the last name survive a relaunch.
    relaunch();
    EXPECT_EQ(RankingManager::getRecords()[2], (RankingRecord{3, 850, "9BA"}));
    EXPECT_EQ(NewRecordBoard::create(1)->getEnteredName(), "9BA");
}

TEST_F(EndOfRunFlow, NewRecordAtPlaceEightMovesTheRowsBelowDownAndScrollsTheList) {
    launch();
    playTo(425);
    lose();
    declineContinue();
    auto* record = popup<NewRecordPopup>(PopupType::NEW_RECORD);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->getRecord().ranking, 8);
    EXPECT_EQ(record->getRows()[8]->getRecord().score, 419);
    EXPECT_EQ(record->getRows()[9]->getRecord().score, 309);
    settle(3.f);
    EXPECT_EQ(record->getRowsContainer()->getPosition(), engine::Vec2(0.f, 240.f));
    press(record->getBoard()->getEnterButton());
    settle(0.25f);
    EXPECT_EQ(record->getRowsContainer()->getPosition(), engine::Vec2());
}

// From the game over, the bottom menu's ranking crosses to the ranking popup; its back (the
// back key) brings the game over back.
TEST_F(EndOfRunFlow, GameOverCrossesToTheRankingAndBack) {
    launch();
    startRunFromTitle();
    lose();
    ASSERT_TRUE(PopupManager::exists(PopupType::GAME_OVER));
    settle(0.5f);
    press(menu()->getBottomMenu()->getButton(BottomMenu::RANKING));
    settle(1.f);
    ASSERT_TRUE(PopupManager::exists(PopupType::RANKING));
    EXPECT_EQ(PopupManager::getFrontPopup()->getType(), PopupType::RANKING);
    EXPECT_EQ(menu()->getTopMenu()->getSelectedRightMenu(), TopMenu::BACK);
    EXPECT_TRUE(menu()->getBottomMenu()->getButton(BottomMenu::RANKING_WORLD)->isVisible());
    EXPECT_FALSE(menu()->getBottomMenu()->getButton(BottomMenu::RANKING)->isVisible());
    pressKey(engine::KeyCode::Back);
    settle(1.f);
    EXPECT_FALSE(PopupManager::exists(PopupType::RANKING));
    ASSERT_EQ(PopupManager::getFrontPopup()->getType(), PopupType::GAME_OVER);
    EXPECT_TRUE(menu()->getBottomMenu()->getButton(BottomMenu::RANKING)->isVisible());
    EXPECT_EQ(PopupManager::getFrontPopup()->getContentView()->getPosition(), engine::Vec2());
    // The game over's own back key: the exit riddle.
    pressKey(engine::KeyCode::Back);
    EXPECT_TRUE(PopupManager::exists(PopupType::EXIT_APP));
}

TEST_F(EndOfRunFlow, SettingsSwitchesPersistAcrossARelaunch) {
    launch();
    ASSERT_TRUE(waitFor(SceneType::MAIN));
    settle();
    press(menu()->getTopMenu()->getButton(TopMenu::SETTING));
    auto* settings = popup<SettingPopup>(PopupType::SETTING);
    ASSERT_NE(settings, nullptr);
    settle();
    press(settings->getVibrationSwitch());
    press(settings->getMusicSwitch());
    EXPECT_TRUE(zanfir::ZFAudioEngine::getInstance()->isBGMMute());
    pressKey(engine::KeyCode::Back); // closes
    settle();
    EXPECT_FALSE(PopupManager::exists(PopupType::SETTING));

    relaunch();
    ASSERT_TRUE(waitFor(SceneType::MAIN));
    EXPECT_FALSE(engine::Settings::getInstance()->getBool("VIBRATE", true));
    EXPECT_TRUE(zanfir::ZFAudioEngine::getInstance()->isBGMMute());
    settle();
    press(menu()->getTopMenu()->getButton(TopMenu::SETTING));
    settings = popup<SettingPopup>(PopupType::SETTING);
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->getVibrationSwitch()->isSelected());
    EXPECT_FALSE(settings->getMusicSwitch()->isSelected());
    EXPECT_TRUE(settings->getEffectSwitch()->isSelected());
}

// The settings' leaderboard button: a sign-in first, then the games service's board.
TEST_F(EndOfRunFlow, SettingsLeaderboardOpensTheGamesServiceBoard) {
    // The privacy policy was accepted on an earlier day: no consent dialog over the title.
    engine::Settings::getInstance()->setBool("ZANFIR_USER_DEFAULT_KEY_PRIVACY_POLICY", true);
    ASSERT_TRUE(engine::Settings::getInstance()->flush());
    ASSERT_TRUE(host::DesktopHost::start());
    struct StopHost {
        ~StopHost() { host::DesktopHost::stop(); } // before the delegate ends the director
    } stopHost;
    launch();
    ASSERT_TRUE(waitFor(SceneType::MAIN));
    settle(0.5f); // the start-up sign-in has finished
    host::GamesService* games = host::DesktopHost::getGamesService();
    ASSERT_TRUE(games->isSignedIn());
    press(menu()->getTopMenu()->getButton(TopMenu::SETTING));
    auto* settings = popup<SettingPopup>(PopupType::SETTING);
    ASSERT_NE(settings, nullptr);
    settle();
    press(settings->getLeaderboardButton());
    EXPECT_NE(games->getBoard(), nullptr);
}

} // namespace
