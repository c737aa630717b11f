/*
 * Checks the gauge's stored points, ratio, drawn percentage and reports while manager events and
 * stepped frames act on it. Manager events decide when it starts, stops, hides and resets, and
 * stepped frames take points away only between the start timer and a stop. What the gauge does
 * lands in m_reports through its listener, and what the manager announces lands in m_journal
 * through the probe. The expected numbers assume a capacity of 100, a start at 60, a continue at
 * 50 and a level 1 drain of 10 per second.
 */
#include "RulesTestSupport.h"

#include "engine/base/Log.h"
#include "rules/TimeBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace rules_test {
namespace {

using engine::RefPtr;

// A gauge in the running scene (so that it drains), a probe listener registered after it, and
// every report of the gauge's listener.
class TimeBarTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        m_bar = makeBar();
        ASSERT_TRUE(m_bar);
        manager()->addListener(&m_probe);
    }
    void TearDown() override {
        // The manager was given the bare address of a fixture member, so the probe is unregistered
        // before the fixture is destroyed.
        manager()->removeListener(&m_probe);
        m_bar = nullptr;
        RulesTest::TearDown();
    }
    RefPtr<TimeBar> makeBar() {
        RefPtr<TimeBar> bar = TimeBar::create();
        if (bar) {
            // The listener is set before the gauge joins the scene, so a report made on entering
            // is recorded too. Gauges built here all write into the same m_reports.
            bar->setOnTimeChangedListener(
                [this](float points, float ratio) { m_reports.emplace_back(points, ratio); });
            m_scene->addChild(bar);
        }
        return bar;
    }
    // Counts exact journal entries: the listener's name, a colon, then the event. Renaming the
    // probe below would make this return 0.
    int preGameOvers() const {
        return static_cast<int>(std::count(m_journal.begin(), m_journal.end(), "probe:preGameOver"));
    }

    Journal m_journal;
    // Declared after m_journal, which is therefore constructed before the probe that refers to it
    // and destroyed after it.
    RecordingListener m_probe{"probe", m_journal};
    RefPtr<TimeBar> m_bar;
    std::vector<std::pair<float, float>> m_reports;
};

// The fixture's gauge was built before the art was hidden, so a new one is created here. Missing
// pictures are logged by name, yet the gauge still exists and shows 60 of 100.
TEST_F(TimeBarTest, WorksWithoutItsPictures) {
    hideArt();
    engine::LogCapture log;
    RefPtr<TimeBar> bar = TimeBar::create();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(log.contains(TimeBar::kBackgroundPicture));
    EXPECT_TRUE(log.contains(TimeBar::kFillPicture));
    ASSERT_NE(bar->getGage(), nullptr);
    EXPECT_EQ(bar->getTimePoint(), 60.f);
    EXPECT_FLOAT_EQ(bar->getGage()->getPercentage(), 60.f);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->isStarted());
}

TEST_F(TimeBarTest, ShowsTheGamePictures) {
    engine::LogCapture log;
    RefPtr<TimeBar> bar = TimeBar::create();
    ASSERT_TRUE(bar);
    EXPECT_EQ(log.problemCount(), 0u);
    RefPtr<engine::Sprite> background = engine::Sprite::create(TimeBar::kBackgroundPicture);
    RefPtr<engine::Sprite> fill = engine::Sprite::create(TimeBar::kFillPicture);
    ASSERT_TRUE(background && fill);
    EXPECT_EQ(bar->getContentSize(), background->getContentSize());
    EXPECT_EQ(bar->getGage()->getContentSize(), fill->getContentSize());
    EXPECT_EQ(bar->getGage()->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    const engine::Size size = background->getContentSize();
    EXPECT_EQ(bar->getGage()->getPosition(), engine::Vec2(size.width / 2.f, size.height / 2.f));
    // The midpoint on the left edge and a change rate along x alone keep the bar's height and let
    // only its width follow the percentage.
    EXPECT_EQ(bar->getGage()->getMidpoint(), engine::Vec2(0.f, 0.5f));
    EXPECT_EQ(bar->getGage()->getBarChangeRate(), engine::Vec2(1.f, 0.f));
}

// Out-of-range input is pulled to the nearer end: -5 is stored as 0 and 150 as 100. NaN has no
// nearer end, since its comparisons are all false, and must become 0.
TEST_F(TimeBarTest, ClampsIntoTheCapacity) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float in;
        float stored;
    };
    for (const Case& c :
         {Case{-5.f, 0.f}, Case{nan, 0.f}, Case{-inf, 0.f}, Case{0.f, 0.f}, Case{0.25f, 0.25f},
          Case{99.5f, 99.5f}, Case{100.f, 100.f}, Case{150.f, 100.f}, Case{inf, 100.f}}) {
        SCOPED_TRACE(c.in);
        m_reports.clear();
        m_bar->setTimePoint(c.in, true);
        EXPECT_EQ(m_bar->getTimePoint(), c.stored);
        EXPECT_FLOAT_EQ(m_bar->getTimeRatio(), c.stored / 100.f);
        EXPECT_FLOAT_EQ(m_bar->getGage()->getPercentage(), c.stored);
        // Exactly one report per updating call, even when the stored value stays the same, as with
        // the four leading cases that all store 0.
        ASSERT_EQ(m_reports.size(), 1u);
        EXPECT_EQ(m_reports[0].first, c.stored);
        EXPECT_FLOAT_EQ(m_reports[0].second, c.stored / 100.f);
    }
    // Without an update the gauge keeps showing the old value and nobody hears of it.
    m_reports.clear();
    m_bar->setTimePoint(30.f, false);
    EXPECT_EQ(m_bar->getTimePoint(), 30.f);
    // The 100 was left by the last case of the loop, infinity, while the stored point is already
    // 30.
    EXPECT_FLOAT_EQ(m_bar->getGage()->getPercentage(), 100.f);
    EXPECT_TRUE(m_reports.empty());

    m_bar->setTimePoint(95.f, true);
    // Increasing obeys the same cap: 95 + 40 would be 135 and ends at 100.
    m_bar->increaseTimePoint(40.f);
    EXPECT_EQ(m_bar->getTimePoint(), 100.f);
    EXPECT_EQ(m_bar->getTimeRatio(), 1.f);
}

// The capacity is read when a point is set, so changing the configuration affects an existing
// gauge. With a capacity of 0 the point 10 is cut to 0, and the ratio must be 0 and not the NaN of
// 0 / 0.
TEST_F(TimeBarTest, RatioIsZeroWithoutACapacity) {
    TimeInfo time = manager()->getConfig()->getTimeInfo();
    time.maxPoint = 0.f;
    manager()->getConfig()->setTimeInfo(time);
    m_bar->setTimePoint(10.f, true);
    EXPECT_EQ(m_bar->getTimePoint(), 0.f);
    EXPECT_EQ(m_bar->getTimeRatio(), 0.f);
    EXPECT_EQ(m_bar->getGage()->getPercentage(), 0.f);
}

TEST_F(TimeBarTest, DrainsFromTheStartTimerAtTheCurrentLevelRate) {
    manager()->onGameStart();
    stepFrames(60);
    EXPECT_EQ(m_bar->getTimePoint(), 60.f); // no tap yet

    manager()->onStartTimer();
    EXPECT_TRUE(m_bar->isStarted());
    // 60 frames make one second: 60 - 10 = 50. The tolerance absorbs the rounding of 60 small
    // subtractions.
    stepFrames(60);
    EXPECT_NEAR(m_bar->getTimePoint(), 50.f, 1e-3f);
    manager()->setScore(50); // level 2 drains 20 per second from the next frame on
    // Half a second at 20 per second takes 10 more points, from 50 to 40.
    stepFrames(30);
    EXPECT_NEAR(m_bar->getTimePoint(), 40.f, 1e-3f);
    EXPECT_NEAR(m_reports.back().second, 0.4f, 1e-5f);

    m_bar->stopTimeBar();
    stepFrames(30);
    EXPECT_NEAR(m_bar->getTimePoint(), 40.f, 1e-3f);
}

TEST_F(TimeBarTest, EmptyingEndsTheRunOnceOnThatFrame) {
    manager()->onGameStart();
    manager()->onStartTimer();
    m_bar->setTimePoint(0.95f, true); // 10 per second: five frames leave a little, the sixth empties it
    int frames = 0;
    // The bound of 100 frames ends the loop if the gauge never empties. Five frames take about
    // 0.83 of the 0.95, and the sixth would overshoot to about -0.05, which is stored as exactly
    // 0.
    while (preGameOvers() == 0 && frames < 100) {
        EXPECT_GT(m_bar->getTimePoint(), 0.f);
        stepFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(m_bar->getTimePoint(), 0.f);
    // Further frames must not announce the loss again.
    stepFrames(100);
    EXPECT_EQ(preGameOvers(), 1);
    EXPECT_TRUE(manager()->isPreGameOver());
    EXPECT_FALSE(m_bar->isVisible());
    EXPECT_FALSE(m_bar->isStarted());
}

TEST_F(TimeBarTest, LosingFirstTapNeverStartsTheGauge) {
    manager()->onGameStart();
    // The run is lost without onStartTimer, so the gauge hides with its 60 points untouched.
    manager()->onPreGameOver();
    stepFrames(60);
    EXPECT_FALSE(m_bar->isStarted());
    EXPECT_FALSE(m_bar->isVisible());
    EXPECT_EQ(m_bar->getTimePoint(), 60.f);
}

TEST_F(TimeBarTest, ContinueShowsTheContinuePointAndWaitsForATap) {
    manager()->onGameStart();
    manager()->onStartTimer();
    stepFrames(10);
    manager()->onPreGameOver();
    // Ten frames have drained the gauge to about 58.3. Continuing sets it to 50 instead of adding
    // to the rest, and it stands still until the next onStartTimer.
    manager()->onContinue();
    EXPECT_TRUE(m_bar->isVisible());
    EXPECT_FALSE(m_bar->isStarted());
    EXPECT_EQ(m_bar->getTimePoint(), 50.f);
    stepFrames(60);
    EXPECT_EQ(m_bar->getTimePoint(), 50.f);
    manager()->onStartTimer();
    stepFrames(60);
    EXPECT_NEAR(m_bar->getTimePoint(), 40.f, 1e-3f);
}

TEST_F(TimeBarTest, EveryResetIsReported) {
    m_reports.clear();
    manager()->onGameStart();
    manager()->onContinue();
    using Report = std::pair<float, float>;
    // Two events give three reports, and the repeated 60 shows that a reset reports without
    // comparing old and new values.
    EXPECT_EQ(m_reports, (std::vector<Report>{{60.f, 0.6f}, {60.f, 0.6f}, {50.f, 0.5f}}));
}

TEST_F(TimeBarTest, ABoostRunStartsFull) {
    manager()->onEnterGame(GiftRewardItem{GiftType::BOOST, 20});
    // A gauge that enters the scene during a boost run starts full ...
    RefPtr<TimeBar> late = makeBar();
    EXPECT_EQ(late->getTimePoint(), 100.f);
    // ... and so does every gauge at the start of it.
    manager()->onGameStart();
    EXPECT_EQ(m_bar->getTimePoint(), 100.f);
    EXPECT_EQ(late->getTimePoint(), 100.f);

    // Entering again replaces the earlier reward, and a boost with 0 counts as none, so the start
    // is back at 60.
    manager()->onEnterGame(GiftRewardItem{GiftType::BOOST, 0});
    manager()->onGameStart();
    EXPECT_EQ(m_bar->getTimePoint(), 60.f);
}

TEST_F(TimeBarTest, LeavesTheGameManagerOnExitAndWhenDestroyed) {
    const std::size_t registered = manager()->getListenerCount();
    // m_bar still holds a reference, so the count drops because the gauge left the scene, not
    // because it was destroyed.
    m_bar->removeFromParent();
    EXPECT_EQ(manager()->getListenerCount(), registered - 1);
    {
        RefPtr<TimeBar> neverShown = TimeBar::create();
        // Creation alone registers a gauge: one left and one came, which gives the old count. Its
        // destruction at the end of the block must unregister it.
        EXPECT_EQ(manager()->getListenerCount(), registered);
    }
    EXPECT_EQ(manager()->getListenerCount(), registered - 1);
    manager()->onGameStart(); // reaches no dead gauge
}

} // namespace
} // namespace rules_test
