/*
 * Follows a new record from the popup's opening, through entering a three-letter name, to the
 * stored ranking. Opening works out the place and shifts the lower rows down; after a wait the
 * board slides in and edits the name shown in that row. Confirming calls the listener, which saves
 * the record, and then the board leaves, followed by the popup. Tests must step through these
 * stages in order, since the board is hidden at first and stops taking keys once confirmed.
 */
#include "support/PopupWorldTest.h"

#include "engine/platform/Settings.h"
#include "player/RankingManager.h"
#include "popups/NewRecordPopup.h"

#include <gtest/gtest.h>

using engine::KeyCode;
using engine::RefPtr;
using engine::Vec2;

namespace {

class NewRecordPopupTest : public popup_test::PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        startPopupScene();
        RankingManager::init(); // 1004, 999, 820, 777, 611, 500, 430, 419, 309, 118
    }
    // The popup for the score's place, as the game scene opens it, up to the board's arrival.
    NewRecordPopup* open(int score) {
        // The place is worked out from the table as it stands before the record is saved; the
        // table itself changes only when the listener runs.
        RefPtr<NewRecordPopup> popup = NewRecordPopup::create(RankingManager::getNewRanking(score), score);
        // Keeps a copy for the checks and saves the record in the table, so tests can look at
        // both.
        popup->setOnRecordCompletedListener([this](RankingRecord record) {
            m_completed.push_back(record);
            RankingManager::setRecord(record, true);
        });
        m_scene->addChild(popup, 1000);
        return popup.get();
    }
    static void showBoard() {
        // The board comes in after the "new record" notice, so both times have to pass before it
        // can be used.
        stepSeconds(NewRecordPopup::kNewRecordShowTime + RankingPopup::SLIDE_IN_DURATION);
    }
    static Vec2 centreOf(const engine::Node* node) { return node->convertToWorldSpaceAR(Vec2()); }

    std::vector<RankingRecord> m_completed;
};

TEST_F(NewRecordPopupTest, PlaceThreeShowsNewRecordThenTakesTheNameWithoutMovingTheList) {
    // 850 falls between 999 and 820, so it takes place 3, 820 moves to 4, and the last row becomes
    // 309.
    NewRecordPopup* popup = open(850);
    ASSERT_EQ(popup->getRecord().ranking, 3);
    RecordRowView* row = popup->getRecordRow();
    // Rows are indexed from 0, so place 3 is row 2, and the popup edits that very row, not a copy.
    ASSERT_EQ(row, popup->getRows()[2]);
    EXPECT_EQ(popup->getRows()[3]->getRecord(), (RankingRecord{4, 820, "ROK"})); // moved down
    EXPECT_EQ(popup->getRows()[9]->getRecord().score, 309);                      // 118 dropped
    EXPECT_TRUE(row->isNewRecord());
    EXPECT_EQ(row->getColor(), RecordRowView::kHighlightColor);
    EXPECT_FALSE(popup->getBoard()->isVisible());
    showBoard();
    EXPECT_TRUE(popup->getBoard()->isVisible());
    EXPECT_FALSE(row->isNewRecord());
    EXPECT_EQ(row->getNameLabel()->getString(), "AAA"); // first record ever
    // Place 3 stays in view with the board up, so the list does not scroll, unlike for place 8.
    EXPECT_EQ(popup->getRowsContainer()->getPosition(), Vec2());

    NewRecordBoard* board = popup->getBoard();
    tap(centreOf(board->getUpArea(0))); // A -> B, and the row follows at once
    EXPECT_EQ(row->getNameLabel()->getString(), "BAA");
    tap(centreOf(board->getDownArea(1))); // A -> 9
    EXPECT_EQ(row->getNameLabel()->getString(), "B9A");
    tap(centreOf(board->getEnterButton()));
    ASSERT_EQ(m_completed.size(), 1u);
    EXPECT_EQ(m_completed[0], (RankingRecord{3, 850, "B9A"}));
    EXPECT_EQ(engine::Settings::getInstance()->getString("LAST_RECORD_NAME"), "B9A");
    EXPECT_EQ(RankingManager::getRecords()[2], (RankingRecord{3, 850, "B9A"}));
    tap(centreOf(board->getEnterButton())); // one confirmation only
    EXPECT_EQ(m_completed.size(), 1u);
    // The exit runs in stages: the board leaves first, then a delay passes, and then the popup
    // slides out.
    stepSeconds(NewRecordBoard::EXIT_DURATION);
    EXPECT_FALSE(board->isVisible());
    stepSeconds(NewRecordPopup::kDismissDelay + RankingPopup::SLIDE_OUT_DURATION);
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
}

TEST_F(NewRecordPopupTest, PlaceEightScrollsTheListWhileTheBoardIsUp) {
    // 420 falls between 430 and 419, so it takes place 8 and 419 moves to 9.
    NewRecordPopup* popup = open(420);
    ASSERT_EQ(popup->getRecord().ranking, 8);
    EXPECT_EQ(popup->getRows()[8]->getRecord(), (RankingRecord{9, 419, "SZR"}));
    showBoard();
    // Raised by 240, four rows at the list's spacing of 60, to keep the row in view with the board
    // up.
    EXPECT_EQ(popup->getRowsContainer()->getPosition(), Vec2(0.f, 240.f));
    popup->getBoard()->onKeyPressed(KeyCode::Enter);
    stepSeconds(NewRecordBoard::EXIT_DURATION);
    EXPECT_EQ(popup->getRowsContainer()->getPosition(), Vec2());
    EXPECT_EQ(m_completed.at(0).name, "AAA");
}

// Keys on the desktop: Up/Down change the selected letter, Left/Right move, Enter confirms;
// letters wrap at both ends. The next record starts from the name confirmed last.
TEST_F(NewRecordPopupTest, KeysWrapAndTheNextRecordStartsFromTheLastName) {
    NewRecordPopup* popup = open(2000);
    showBoard();
    NewRecordBoard* board = popup->getBoard();
    pressKey(KeyCode::Up);    // B
    pressKey(KeyCode::Left);  // wraps to the third letter
    pressKey(KeyCode::Down);  // A -> 9
    pressKey(KeyCode::Down);  // 9 -> 8
    pressKey(KeyCode::Right); // back to the first
    pressKey(KeyCode::Right); // the second
    for (int i = 0; i < 10; ++i) {
        pressKey(KeyCode::Up); // K
    }
    // Left from column 0 went to 2, and the two Rights led through 0 to 1. The name is B from one
    // Up, K from ten Ups and 8 from two Downs.
    EXPECT_EQ(board->getSelectedColumn(), 1);
    EXPECT_EQ(board->getEnteredName(), "BK8");
    // Letters come before digits: index 25 is Z, the next step up gives 0, and the step after 9
    // returns to A.
    board->setInitial(0, 25); // Z
    board->initialUp(0);
    EXPECT_EQ(board->getInitials()[0].text, "0");
    board->setInitial(0, "9");
    board->initialUp(0);
    EXPECT_EQ(board->getInitials()[0].text, "A");
    board->setInitial(0, "a"); // not in the alphabet: unchanged
    EXPECT_EQ(board->getInitials()[0].text, "A");
    board->setInitial(0, "K");
    pressKey(KeyCode::Enter);
    ASSERT_EQ(m_completed.size(), 1u);
    EXPECT_EQ(m_completed[0].name, "KK8");
    pressKey(KeyCode::Up); // the board no longer takes keys
    EXPECT_EQ(board->getEnteredName(), "KK8");

    // The name is read when the board is created, so this one needs neither a scene nor a slide.
    RefPtr<NewRecordBoard> next = NewRecordBoard::create(1);
    EXPECT_EQ(next->getEnteredName(), "KK8");
    // The first two bytes count as one character outside the alphabet and become A, Q is kept, and
    // the missing third letter is filled with A.
    engine::Settings::getInstance()->setString("LAST_RECORD_NAME", "\xC3\x84Q");
    EXPECT_EQ(NewRecordBoard::create(1)->getEnteredName(), "AQA");
}

TEST_F(NewRecordPopupTest, TieIsListedAheadOfTheOlderRecord) {
    NewRecordPopup* popup = open(777);
    EXPECT_EQ(popup->getRecord().ranking, 4);
    // The name stays empty until the board supplies one, and the older 777 moves down to 5.
    EXPECT_EQ(popup->getRows()[3]->getRecord(), (RankingRecord{4, 777, ""}));
    EXPECT_EQ(popup->getRows()[4]->getRecord(), (RankingRecord{5, 777, "K7O"}));
}

} // namespace
