/*
 * Runs a dark cloud and its time gauge in a live scene and checks how the cloud's height, darkness
 * and dead line follow the gauge. The gauge reports its ratio to updateCloud, which sets a target
 * height; on later frames the cloud drops to it in one go or climbs in small steps, while a gauge
 * over half puts it at the top immediately. Game manager calls start the run, show the cloud and
 * reset it. The lower half of the gauge spans the whole travel, so a ratio of 0.25 means half way
 * up.
 */
#include "RulesTestSupport.h"

#include "engine/base/Log.h"
#include "rules/DarkCloud.h"
#include "rules/TimeBar.h"

#include <gtest/gtest.h>

namespace rules_test {
namespace {

using engine::RefPtr;

// Window 720 x 1280: the cloud travels from 640 + 293 = 933 up to 640 + 1100 = 1740.
constexpr float kTop = 1740.f;
constexpr float kBottom = 933.f;
constexpr float kTravel = kTop - kBottom;

// The dark cloud wired to a time gauge as the game view does it, both in the running scene and
// registered in the game's order (cloud before gauge).
class DarkCloudTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        m_cloud = DarkCloud::create();
        m_bar = TimeBar::create();
        ASSERT_TRUE(m_cloud && m_bar);
        // false lets the cloud move towards the new height on the coming frames; a test passes
        // true where it has to stand there at once.
        m_bar->setOnTimeChangedListener([this](float, float ratio) { m_cloud->updateCloud(ratio, false); });
        m_cloud->setTimeBar(m_bar);
        m_scene->addChild(m_cloud);
        m_scene->addChild(m_bar);
    }
    void TearDown() override {
        m_cloud = nullptr;
        m_bar = nullptr;
        RulesTest::TearDown();
    }
    // A run whose clock has started, with the gauge held still at `points` so that only the
    // cloud moves.
    void startAt(float points) {
        manager()->onGameStart();
        m_bar->setTimePoint(points, true);
        manager()->onStartTimer();
        // Stopped after onStartTimer, which sets the gauge going. The single frame then lets the
        // cloud take its height: 10 points give 933 + 0.2 * 807 = 1094.4.
        m_bar->stopTimeBar();
        stepFrames(1);
    }
    float cloudY() const { return m_cloud->getCloud()->getPositionY(); }
    // Gauge points that move the cloud's target by `dy` (below half the gauge).
    static float pointsFor(float dy) { return dy / kTravel * 50.f; }

    RefPtr<DarkCloud> m_cloud;
    RefPtr<TimeBar> m_bar;
};

TEST_F(DarkCloudTest, LaysOutAndWorksWithoutItsArt) {
    hideArt();
    engine::LogCapture log;
    RefPtr<DarkCloud> cloud = DarkCloud::create();
    ASSERT_TRUE(cloud);
    EXPECT_TRUE(log.contains(DarkCloud::kCloudSkeleton));
    EXPECT_TRUE(cloud->getCloud()->isEmpty());
    EXPECT_TRUE(log.contains(DarkCloud::kDeadLinePicture));
    EXPECT_EQ(cloud->getContentSize().width, 720.f);
    EXPECT_EQ(cloud->getContentSize().height, 1280.f);
    EXPECT_EQ(cloud->getTop(), kTop);
    EXPECT_EQ(cloud->getBottom(), kBottom);
    EXPECT_FLOAT_EQ(cloud->getRiseGap(), 40.35f);
    EXPECT_EQ(cloud->getCloud()->getPosition(), engine::Vec2(360.f, kTop));
    EXPECT_EQ(cloud->getDeadLine()->getPosition(), engine::Vec2(360.f, 640.f - 138.f));
    EXPECT_FALSE(cloud->getCloud()->isVisible());
    EXPECT_FALSE(cloud->getDeadLine()->isVisible());
}

TEST_F(DarkCloudTest, ShowsTheGameArt) {
    engine::LogCapture log;
    RefPtr<DarkCloud> cloud = DarkCloud::create();
    ASSERT_TRUE(cloud);
    EXPECT_EQ(log.problemCount(), 0u);
    ASSERT_FALSE(cloud->getCloud()->isEmpty());
    const engine::TrackEntry* run = cloud->getCloud()->getCurrent(0);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->getAnimationName(), DarkCloud::kCloudAnimation);
    EXPECT_TRUE(run->isLoop());
    EXPECT_NE(cloud->getDeadLine()->getTexture(), nullptr);
}

TEST_F(DarkCloudTest, HeightAndDarknessFollowTheGaugeRatio) {
    struct Case {
        float t;
        float y;
        int opacity;
    };
    // Below 0.5 the cloud stands at twice the ratio along its travel: 0.4 gives 933 + 0.8 * 807 =
    // 1578.6. From 0.5 upwards it is at the top and fully transparent.
    for (const Case& c : {Case{1.f, kTop, 0}, Case{0.6f, kTop, 0}, Case{0.5f, kTop, 0},
                          Case{0.4f, kBottom + kTravel * 0.8f, 63}, Case{0.3f, kBottom + kTravel * 0.6f, 255},
                          Case{0.1f, kBottom + kTravel * 0.2f, 255}, Case{0.f, kBottom, 255}}) {
        SCOPED_TRACE(c.t);
        m_cloud->updateCloud(c.t, true);
        EXPECT_FLOAT_EQ(cloudY(), c.y);
        EXPECT_FLOAT_EQ(m_cloud->getTargetY(), c.y);
        EXPECT_EQ(m_cloud->getCloud()->getOpacity(), c.opacity);
    }
    // Takes the fraction of the travel, not the gauge ratio. Ratio 0.4 is fraction 0.8, and its
    // 63.75 appears as 63 in the table above.
    EXPECT_NEAR(m_cloud->getCloudOpacity(0.8f), 63.75f, 1e-3f);
}

TEST_F(DarkCloudTest, ShowsFromTheStartTimerUntilTheNextReset) {
    manager()->onGameStart();
    EXPECT_FALSE(m_cloud->getCloud()->isVisible());
    EXPECT_FALSE(m_cloud->getDeadLine()->isVisible());

    manager()->onStartTimer();
    EXPECT_TRUE(m_cloud->getCloud()->isVisible());
    EXPECT_TRUE(m_cloud->getDeadLine()->isVisible());
    EXPECT_EQ(m_cloud->getCloud()->getOpacity(), 0); // until the gauge next changes
    EXPECT_EQ(cloudY(), kTop);                       // a gauge at 0.6

    m_bar->setTimePoint(20.f, true);
    stepFrames(1);
    EXPECT_FLOAT_EQ(cloudY(), kBottom + kTravel * 0.4f);
    EXPECT_EQ(m_cloud->getCloud()->getOpacity(), 255);

    manager()->onPreGameOver(); // the cloud stays where it is
    stepFrames(5);
    EXPECT_TRUE(m_cloud->getCloud()->isVisible());
    manager()->onContinue();
    EXPECT_FALSE(m_cloud->getCloud()->isVisible());
    EXPECT_EQ(m_cloud->getCloud()->getOpacity(), 0);
    EXPECT_FALSE(m_cloud->getDeadLine()->isVisible());
    EXPECT_EQ(m_cloud->getDeadLine()->getOpacity(), 0);
}

TEST_F(DarkCloudTest, FallsAtOnceAndJumpsToTheTopAboveHalf) {
    startAt(30.f);
    m_bar->setTimePoint(10.f, true);
    EXPECT_FLOAT_EQ(cloudY(), kBottom + kTravel * 0.6f); // the fall waits for the next frame
    stepFrames(1);
    EXPECT_FLOAT_EQ(cloudY(), kBottom + kTravel * 0.2f);

    m_bar->setTimePoint(55.f, true); // over half: at the top without a frame
    EXPECT_EQ(cloudY(), kTop);
}

TEST_F(DarkCloudTest, IgnoresRisesBelowTheGap) {
    struct Case {
        float rise;
        bool follows;
    };
    // The gap is 40.35, so the two rises lie just either side of it.
    for (const Case& c : {Case{40.f, false}, Case{40.6f, true}}) {
        SCOPED_TRACE(c.rise);
        startAt(10.f);
        const float before = cloudY();
        m_bar->increaseTimePoint(pointsFor(c.rise));
        stepFrames(20);
        EXPECT_EQ(cloudY() > before, c.follows);
    }
}

TEST_F(DarkCloudTest, ClimbsEveryOtherFrameAtTheDrainSpeed) {
    struct Case {
        int score;   // picks the level
        float speed; // points per second
    };
    for (const Case& c : {Case{0, 161.4f}, Case{50, 322.8f}}) {
        SCOPED_TRACE(c.speed);
        manager()->reset();
        startAt(5.f);
        manager()->setScore(c.score);
        m_bar->setTimePoint(40.f, true);
        const float start = cloudY();
        const float step = c.speed / 60.f;
        // A step falls on frames 1, 3 and 5. At 161.4 it is 2.69, so six frames climb 8.07; the
        // target is more than 500 away and cannot cut the climb short.
        const float expected[] = {step, step, 2 * step, 2 * step, 3 * step, 3 * step};
        for (float climbed : expected) {
            stepFrames(1);
            EXPECT_NEAR(cloudY() - start, climbed, 1e-3f);
        }
    }
}

TEST_F(DarkCloudTest, WaitsWithinTheGapAndUnlocksAfterAFraction) {
    startAt(10.f);
    const float start = cloudY();
    // 42 is above the gap of 40.35, so the cloud starts; after a step of 2.69 the remaining 39.31
    // is below it and the cloud stops.
    m_bar->increaseTimePoint(pointsFor(42.f)); // one step leaves it within the gap
    stepFrames(1);
    const float climbed = cloudY();
    EXPECT_NEAR(climbed - start, 161.4f / 60.f, 1e-3f);
    stepFrames(2);
    EXPECT_TRUE(m_cloud->isPositionLocked());
    stepFrames(1); // 0.05 s after the step
    EXPECT_FALSE(m_cloud->isPositionLocked());
    stepFrames(30);
    EXPECT_EQ(cloudY(), climbed);
}

TEST_F(DarkCloudTest, DeadLineFadesWithHysteresis) {
    manager()->onGameStart();
    engine::Sprite* line = m_cloud->getDeadLine();
    auto fading = [line] { return line->getActionByTag(DarkCloud::kDeadLineFadeTag) != nullptr; };
    struct Step {
        float t;
        bool fades;
        int opacityAfter; // once the fade and its rest are over
    };
    // The order matters, because a ratio between the two limits keeps what the step before left:
    // 0.38 stays shown, 0.36 stays hidden. The line appears somewhere below 0.36 and disappears
    // somewhere above 0.38.
    const Step steps[] = {
        {0.34f, true, 255}, {0.38f, false, 255}, {0.2f, false, 255}, {0.41f, true, 0},
        {0.36f, false, 0},  {0.9f, false, 0},    {0.1f, true, 255},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        m_cloud->updateDeadLine(s.t);
        EXPECT_EQ(fading(), s.fades);
        if (s.fades) {
            // The tagged action also covers the rest after the fade, and while it runs an opposite
            // ratio is ignored. The checks 30 frames later show that it was not remembered either.
            stepFrames(30); // faded, still resting: a change the other way waits
            m_cloud->updateDeadLine(s.opacityAfter == 255 ? 0.9f : 0.1f);
            EXPECT_EQ(line->getOpacity(), s.opacityAfter);
        }
        stepFrames(30);
        EXPECT_FALSE(fading());
        EXPECT_EQ(line->getOpacity(), s.opacityAfter);
    }
}

TEST_F(DarkCloudTest, ResetStopsADeadLineFade) {
    manager()->onGameStart();
    m_cloud->updateDeadLine(0.2f);
    stepFrames(6);
    manager()->onContinue();
    // Long enough for the fade to finish had onContinue left it running; the opacity would then be
    // 255.
    stepFrames(60);
    EXPECT_EQ(m_cloud->getDeadLine()->getOpacity(), 0);
}

TEST_F(DarkCloudTest, LeavesTheGameManagerOnExitAndWhenDestroyed) {
    const std::size_t registered = manager()->getListenerCount();
    // The fixture still holds the cloud, so the lower count comes from leaving the scene, not from
    // destruction.
    m_cloud->removeFromParent();
    EXPECT_EQ(manager()->getListenerCount(), registered - 1);
    {
        RefPtr<DarkCloud> neverShown = DarkCloud::create();
        // Back to the first number, because a cloud registers on creation, even without a scene.
        EXPECT_EQ(manager()->getListenerCount(), registered);
    }
    EXPECT_EQ(manager()->getListenerCount(), registered - 1);
    manager()->onStartTimer();
}

} // namespace
} // namespace rules_test
