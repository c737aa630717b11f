/*
 * Checks the game over popup's score and top three rows, its slide and music, and its answer to
 * the back key. SetUp starts the scene and fills the default ranking, and open then adds a popup
 * for a given score. Tests step time across the slide and the music delay, since input and music
 * depend on whether the panel has arrived.
 */
#include "support/PopupWorldTest.h"

#include "framework/ZFAudioEngine.h"
#include "player/RankingManager.h"
#include "popups/GameOverPopup.h"

#include <gtest/gtest.h>

using engine::RefPtr;
using engine::Vec2;

namespace {

class GameOverPopupTest : public popup_test::PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        startPopupScene();
        RankingManager::init(); // the default table: 1004, 999, 820, ...
    }
    GameOverPopup* open(int score) {
        RefPtr<GameOverPopup> popup = GameOverPopup::create(score);
        m_scene->addChild(popup, 1000, 10002);
        return popup.get();
    }
    // Reads the highlight colour and not the opacity, so the answer doesn't depend on where a row
    // is in its blink.
    static std::vector<bool> blinking(const GameOverPopup* popup) {
        std::vector<bool> out;
        for (const RecordRowView* row : popup->getRows()) {
            out.push_back(row->getColor() == RecordRowView::kHighlightColor);
        }
        return out;
    }
    static std::string music() { return zanfir::ZFAudioEngine::getInstance()->getBGMFile(); }
};

TEST_F(GameOverPopupTest, ShowsScoreAndTopThreeWithTheRunsOwnRowBlinking) {
    // The table now begins 1004, 999 (NEW), 999 (older). Two rows hold the run's score, so
    // matching by score alone would light both.
    RankingManager::setNewRecord(999, "NEW", true); // ties the second place
    GameOverPopup* popup = open(999);
    EXPECT_EQ(popup->getScoreLabel()->getString(), "999");
    ASSERT_EQ(popup->getRows().size(), 3u);
    EXPECT_EQ(popup->getRows()[1]->getRecord(), (RankingRecord{2, 999, "NEW"}));
    EXPECT_EQ(popup->getRows()[2]->getRecord().score, 999);
    EXPECT_EQ(blinking(popup), (std::vector<bool>{false, true, false})); // only the newer record
    // 300 is below the top three, so the same three rows are shown and none is highlighted.
    EXPECT_EQ(open(300)->getRows().size(), 3u);
    EXPECT_EQ(blinking(open(300)), (std::vector<bool>{false, false, false}));
}

// It drops in from just above the screen; the first arrival plays the game over tune and the
// main music five seconds later, unless the popup has left by then.
TEST_F(GameOverPopupTest, SlidesInWithTheTuneAndLeavingCancelsTheMainMusic) {
    GameOverPopup* popup = open(10);
    const float start = popup->getContentView()->getPositionY();
    // The background's box is measured inside the content view, so adding the view's own height
    // gives its lower edge on the screen: 1280, the top edge.
    EXPECT_FLOAT_EQ(start + popup->getBg()->getBoundingBox().getMinY(), 1280.f);
    stepSeconds(GameOverPopup::SLIDE_IN_DURATION);
    EXPECT_EQ(popup->getContentView()->getPosition(), Vec2());
    EXPECT_FALSE(popup->isFirstEnterAction());
    EXPECT_EQ(music(), GameOverPopup::kGameOverMusic);
    // Leaves 2 s into the five-second wait; the 5 s stepped afterwards run past the moment when
    // the main music would have started.
    stepSeconds(2.f);
    popup->dismissWithAction(nullptr);
    stepSeconds(5.f);
    EXPECT_EQ(music(), GameOverPopup::kGameOverMusic);

    GameOverPopup* again = open(10);
    // Leaves half a second for the slide on top of the five-second wait.
    stepSeconds(5.5f);
    EXPECT_EQ(music(), "sounds/bgm_main.mp3");
    // A later entrance slides without the tune.
    again->runExitAction(nullptr);
    stepSeconds(0.5f);
    // The first-entrance flag is already cleared, so this run must leave the main music playing.
    again->runEnterAction(nullptr);
    stepSeconds(0.5f);
    EXPECT_EQ(music(), "sounds/bgm_main.mp3");
}

TEST_F(GameOverPopupTest, BackKeyOffersTheExitOnlyOnceThePanelHasArrived) {
    open(10);
    // Two frames are about 0.03 s, well inside the slide.
    stepFrames(2);
    pressBackKey(); // sliding in
    EXPECT_FALSE(PopupManager::exists(PopupType::EXIT_APP));
    stepSeconds(0.5f);
    pressBackKey();
    EXPECT_TRUE(PopupManager::exists(PopupType::EXIT_APP));
    // The exit alert is added on top of the game over popup, which stays.
    EXPECT_EQ(PopupManager::getPopupCount(), 2);
}

} // namespace
