/*
 * Checks one ranking row alone: its labels, the swap to the "new record" notice, and the blinking
 * of the whole row or just the name. The row sits in a running scene because its blink advances
 * only as frames are stepped. Opacities are read at the turning points of the cycle, so the frame
 * counts must match its times exactly.
 */
#include "popups/RecordRowView.h"

#include "support/GameWorldTest.h"

#include <gtest/gtest.h>

namespace {

class RecordRowViewTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        m_scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(m_scene);
        // Gives the director a frame to take up the scene before the row is added to it.
        stepFrames(1);
        m_row = RecordRowView::create(RankingRecord{3, 820, "ROK"});
        ASSERT_TRUE(m_row);
        m_scene->addChild(m_row);
    }
    void TearDown() override {
        // The row is released before the base class takes the engine down.
        m_row = nullptr;
        GameWorldTest::TearDown();
    }
    engine::RefPtr<RecordRowView> m_row;
};

TEST_F(RecordRowViewTest, ShowsPlaceNameAndScore) {
    EXPECT_EQ(m_row->getContentSize(), RecordRowView::SIZE);
    EXPECT_EQ(m_row->getRankingLabel()->getString(), "3");
    EXPECT_EQ(m_row->getNameLabel()->getString(), "ROK");
    EXPECT_EQ(m_row->getScoreLabel()->getString(), "820");
    EXPECT_EQ(m_row->getRecord(), (RankingRecord{3, 820, "ROK"}));
    // The row is 376 wide, so the dash sits at 188 + 19 = 207 and the score at 376 - 67 = 309.
    EXPECT_EQ(m_row->getDashLabel()->getPosition().x, 376.f / 2 + 19.f);
    EXPECT_EQ(m_row->getScoreLabel()->getPosition().x, 376.f - 67.f);
    EXPECT_GT(m_row->getNameLabel()->getContentSize().width, 0.f); // the font is real
    EXPECT_FALSE(m_row->getNewRecordLabel()->isVisible());

    // The notice replaces the name, dash and score, while the place number stays.
    m_row->setNewRecord(true);
    EXPECT_TRUE(m_row->getNewRecordLabel()->isVisible());
    EXPECT_FALSE(m_row->getNameLabel()->isVisible());
    EXPECT_FALSE(m_row->getScoreLabel()->isVisible());
    EXPECT_FALSE(m_row->getDashLabel()->isVisible());
    EXPECT_TRUE(m_row->getRankingLabel()->isVisible());
    m_row->setNewRecord(false);
    EXPECT_TRUE(m_row->getNameLabel()->isVisible());
    EXPECT_FALSE(m_row->getNewRecordLabel()->isVisible());
}

// The highlighted row is gold and blinks: out over 0.5 s, then in 0.7 s, hold 0.3 s, out 0.2 s.
TEST_F(RecordRowViewTest, HighlightBlinksTheRowOrOnlyTheName) {
    m_row->changeToHighlight();
    EXPECT_EQ(m_row->getColor(), RecordRowView::kHighlightColor);
    EXPECT_EQ(m_row->getNameLabel()->getDisplayedColor(), RecordRowView::kHighlightColor);
    stepFrames(30); // 0.5 s
    EXPECT_EQ(m_row->getOpacity(), 0);
    // The blink changes the row's own opacity, and the labels follow it through their displayed
    // opacity.
    EXPECT_EQ(m_row->getScoreLabel()->getDisplayedOpacity(), 0);
    stepFrames(42); // + 0.7 s
    EXPECT_EQ(m_row->getOpacity(), 255);
    // At 60 frames a second, 18 frames are the 0.3 s hold and 12 the 0.2 s fade out.
    stepFrames(18 + 12); // + hold and the fade out
    EXPECT_EQ(m_row->getOpacity(), 0);
    stepFrames(42);
    EXPECT_EQ(m_row->getOpacity(), 255); // again: forever

    m_row->changeToNormal(); // as the new record popup does before the name blinks alone
    m_row->changeNameToHighlight();
    EXPECT_EQ(m_row->getOpacity(), 255);
    // The blink now runs on the name label and not on the row; otherwise the score would fade too.
    EXPECT_EQ(m_row->getNumberOfRunningActions(), 0u);
    stepFrames(30);
    EXPECT_EQ(m_row->getNameLabel()->getOpacity(), 0);
    EXPECT_EQ(m_row->getScoreLabel()->getDisplayedOpacity(), 255);

    m_row->changeToNormal();
    // The name was fully faded at this point. Ten frames of a blink still running would bring it
    // only part of the way back, so 255 shows that it was stopped and reset.
    stepFrames(10);
    EXPECT_EQ(m_row->getColor(), RecordRowView::kNormalColor);
    EXPECT_EQ(m_row->getNameLabel()->getOpacity(), 255);
    EXPECT_EQ(m_row->getOpacity(), 255);
}

} // namespace
