/*
 * Runs the continue popup's countdown from 10 to 0 and checks that it ends in just one of two
 * ways: the player continues, or the time runs out. A tap outside the button skips a number, the
 * button stops the count, and a time-out is reported only after the exit animation. The fixture
 * opens the popup and counts both callbacks, and tests call enter first when they need the
 * countdown running.
 */
#include "support/PopupWorldTest.h"

#include "framework/ZFAudioEngine.h"
#include "popups/ContinuePopup.h"

#include <gtest/gtest.h>

using engine::RefPtr;
using engine::Vec2;

namespace {

class ContinuePopupTest : public popup_test::PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        startPopupScene();
        m_popup = ContinuePopup::create();
        ASSERT_TRUE(m_popup);
        m_popup->setOnContinueListener([this] { ++m_continues; });
        m_popup->setOnTimeOutListener([this] { ++m_timeOuts; });
        m_scene->addChild(m_popup, 1010, 10001);
        stepFrames(1);
    }
    void TearDown() override {
        // Released before the base class tears down the world the popup lived in.
        m_popup = nullptr;
        PopupWorldTest::TearDown();
    }
    // Past the 0.4 s enter animation: the countdown shows 10.
    void enter() {
        stepSeconds(0.4f);
        ASSERT_FALSE(m_popup->isRunningEnterAction());
        ASSERT_EQ(m_popup->getCount(), 10);
    }
    static constexpr Vec2 kOutside{100.f, 1100.f};
    Vec2 buttonCentre() const { return m_popup->getContinueButton()->convertToWorldSpaceAR(Vec2()); }

    RefPtr<ContinuePopup> m_popup;
    int m_continues = 0;
    int m_timeOuts = 0;
};

// Each number shows for its animation's length (1 s here); after "0" the popup leaves with its
// exit animation and reports the time-out once.
TEST_F(ContinuePopupTest, WithoutInputCountsDownAndTimesOutOnce) {
    EXPECT_TRUE(screenLocked()); // entering
    enter();
    EXPECT_FALSE(screenLocked());
    EXPECT_EQ(zanfir::ZFAudioEngine::getInstance()->getBGMFile(), ContinuePopup::kMusic);
    std::vector<int> shown{m_popup->getCount()};
    // Eleven numbers of one second each take 11 s; the limit of 12 s ends the loop if the time-out
    // never comes.
    for (int frame = 0; frame < 60 * 12 && !m_popup->isTimedOut(); ++frame) {
        stepFrames(1);
        if (m_popup->getCount() != shown.back()) {
            shown.push_back(m_popup->getCount());
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_TRUE(m_popup->isTimedOut());
    EXPECT_EQ(m_timeOuts, 0); // the exit animation first
    EXPECT_TRUE(m_popup->isRunningExitAction());
    stepSeconds(0.3f);
    EXPECT_EQ(m_timeOuts, 1);
    EXPECT_EQ(m_popup->getParent(), nullptr);
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
    // Two more seconds, to show that the time-out is not reported again.
    stepSeconds(2.f);
    EXPECT_EQ(m_timeOuts, 1);
    EXPECT_EQ(m_continues, 0);
    EXPECT_FALSE(screenLocked());
}

TEST_F(ContinuePopupTest, TapsSkipNumbersAndTheLastNumberStillPlaysOut) {
    tap(kOutside); // while entering: locked out
    enter();
    // Ten taps lead from 10 to 0, one number each.
    for (int i = 0; i < 10; ++i) {
        tap(kOutside);
    }
    EXPECT_EQ(m_popup->getCount(), 0);
    tap(kOutside); // at 0: nothing
    EXPECT_EQ(m_popup->getCount(), 0);
    EXPECT_FALSE(m_popup->isTimedOut());
    stepSeconds(1.f); // "0" completes
    EXPECT_TRUE(m_popup->isTimedOut());
    stepSeconds(0.3f);
    EXPECT_EQ(m_timeOuts, 1);
}

TEST_F(ContinuePopupTest, ContinueStopsTheCountdownAndExcludesTheTimeOut) {
    enter();
    stepSeconds(2.f);
    tap(buttonCentre());
    EXPECT_EQ(m_continues, 1);
    EXPECT_TRUE(m_popup->isContinueClicked());
    const int count = m_popup->getCount();
    // 12 s is longer than a whole countdown, so a count that was still running would have changed.
    stepSeconds(12.f);
    EXPECT_EQ(m_popup->getCount(), count); // stopped
    // Called directly, since the stopped countdown no longer gets there; after a continue it has
    // no effect.
    m_popup->timeOut();
    EXPECT_FALSE(m_popup->isTimedOut());
    EXPECT_EQ(m_timeOuts, 0);
}

TEST_F(ContinuePopupTest, ButtonAfterTheTimeOutDoesNothing) {
    enter();
    m_popup->timeOut();
    // The click comes while the popup is still leaving and the time-out is not yet reported, but
    // the outcome is already settled.
    m_popup->onClickContinue();
    EXPECT_EQ(m_continues, 0);
    EXPECT_FALSE(m_popup->isContinueClicked());
    stepSeconds(0.3f);
    EXPECT_EQ(m_timeOuts, 1);
}

} // namespace
