/*
 * Checks on which days the review prompt may appear, counted in calendar days from the first
 * launch or the last prompt. Each test fixes the launch day through the fixture's clock, moves the
 * clock and asks again; a process restart shows that the state was stored.
 */
#include "plugins/ReviewHelper.h"

#include "PluginsTestSupport.h"

#include "engine/platform/Settings.h"
#include "framework/ZFDirector.h"

using engine::Settings;
using zanfir::ReviewHelper;

namespace {

// The fixture's clock starts on 2024-03-05 at 14:07 local time.
class ReviewHelperTest : public tuk_test::PluginsFixture {
protected:
    void SetUp() override {
        PluginsFixture::SetUp();
        // One locked day blocks the day of the event and the whole day after it.
        ReviewHelper::getInstance()->setFirstLockedDay(1);
        ReviewHelper::getInstance()->setLockedDay(1);
    }
    void firstLaunchOn(int day, int hour = 14) {
        // The clock is set before init so that the launch counts for this day and not for the
        // fixture's starting one.
        clock().setLocalTime(2024, 3, day, hour);
        zanfir::ZFDirector::init();
    }
    bool enabledOn(int day, int hour = 12) {
        clock().setLocalTime(2024, 3, day, hour);
        return ReviewHelper::isReviewAlertEnabled();
    }
};

TEST_F(ReviewHelperTest, FirstAskedOnTheSecondDayAfterTheFirstLaunch) {
    firstLaunchOn(4, 23); // a Monday, late
    EXPECT_FALSE(enabledOn(4, 23));
    // Launched at 23:00 on the 4th, the prompt is still blocked 24 hours later, yet open one hour
    // after that, when the 6th begins.
    EXPECT_FALSE(enabledOn(5, 0));
    EXPECT_FALSE(enabledOn(5, 23));
    EXPECT_TRUE(enabledOn(6, 0)); // Wednesday
}

TEST_F(ReviewHelperTest, AfterAPromptNotAgainUntilTheSecondDayAfterIt) {
    firstLaunchOn(1);
    // The 10th is well past the launch lock, so only the prompt shown here can block the days that
    // follow.
    clock().setLocalTime(2024, 3, 10, 9);
    bool shown = false;
    ReviewHelper::showReviewPopup([&] { shown = true; });
    EXPECT_TRUE(shown);
    EXPECT_EQ(ReviewHelper::getLastReviewAlertTime(), engine::Clock::now());
    EXPECT_FALSE(enabledOn(10, 22));
    EXPECT_FALSE(enabledOn(11));
    EXPECT_TRUE(enabledOn(12));

    // The time was flushed: a new process reads it.
    restartProcess();
    EXPECT_FALSE(enabledOn(11));
    ReviewHelper::showReviewPopup(nullptr); // an empty callback is skipped
}

TEST_F(ReviewHelperTest, OnceTheReviewIsWrittenNeverAgain) {
    firstLaunchOn(1);
    ReviewHelper::setReviewWrite(true);
    EXPECT_TRUE(ReviewHelper::isReviewWrite());
    EXPECT_FALSE(enabledOn(20));
    restartProcess();
    EXPECT_FALSE(enabledOn(28));
}

TEST_F(ReviewHelperTest, LockedDaysOfZeroDoNotWait) {
    firstLaunchOn(4);
    ReviewHelper::getInstance()->setFirstLockedDay(0);
    ReviewHelper::getInstance()->setLockedDay(0);
    EXPECT_TRUE(enabledOn(4));
    ReviewHelper::showReviewPopup(nullptr);
    EXPECT_TRUE(enabledOn(4));
}

TEST_F(ReviewHelperTest, AStoredTimeThatIsNotANumberCountsAsNoPrompt) {
    firstLaunchOn(1);
    // A text has to be a number as a whole: "12abc" gives 0, not 12.
    for (const char* text : {"", "abc", "12abc", " 12", "1e9"}) {
        Settings::getInstance()->setString(ReviewHelper::kReviewAlertTimeKey, text);
        EXPECT_EQ(ReviewHelper::getLastReviewAlertTime(), 0) << text;
        EXPECT_TRUE(enabledOn(10)) << text;
    }
}

} // namespace
