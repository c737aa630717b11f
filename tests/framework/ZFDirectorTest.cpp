/*
 * Checks launch statistics, screen shape, the touch lock and delayed calls of the framework
 * director. The statistics live in the stored settings: init reads the clock, counts a launch and
 * writes the result, so a launch is played out as restartProcess, then a new clock time, then
 * init. The screen shape depends on the first window size given to the engine's director, which is
 * why those tests destroy it first. The touch tests use a scene with one counting node, and
 * measure delays in frame steps of 1/60 s.
 */
#include "framework/ZFDirector.h"

#include "FrameworkFixture.h"

#include "engine/platform/RecordingDeviceBackend.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>

using engine::Settings;
using zanfir::ZFDirector;

namespace {

class ZFDirectorTest : public tuk_test::FrameworkFixture {
protected:
    // Reads the file itself, past the Settings object, so it shows what would survive if the
    // process ended now.
    std::string settingsFileText() const {
        std::ifstream in(dataDir() + Settings::kFileName);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

} // namespace

// The clock stands at 2024-03-05 14:07:09 in UTC+9.
TEST_F(ZFDirectorTest, LaunchStatisticsAcrossDays) {
    EXPECT_FALSE(ZFDirector::isTodayFirstRun()); // nothing known before init
    EXPECT_EQ(ZFDirector::getRunCount(), 0);
    EXPECT_EQ(ZFDirector::getFirstRunTime(), 0);

    const long first = static_cast<long>(engine::Clock::now());
    ZFDirector::init();
    EXPECT_EQ(ZFDirector::getRunCount(), 1);
    EXPECT_TRUE(ZFDirector::isFirstRun());
    EXPECT_TRUE(ZFDirector::isTodayFirstRun());
    EXPECT_EQ(ZFDirector::getFirstRunTime(), first);
    EXPECT_EQ(ZFDirector::getLastRunTime(), first);
    // On the very first launch both times are the same stored text.
    EXPECT_EQ(Settings::getInstance()->getString(ZFDirector::kFirstRunTimeKey),
              Settings::getInstance()->getString(ZFDirector::kLastRunTimeKey));
    EXPECT_EQ(ZFDirector::getTodayDate(), "2024-03-05");
    // Flushed at once, not only when the process ends.
    rapidjson::Document onDisk;
    onDisk.Parse(settingsFileText().c_str());
    ASSERT_TRUE(onDisk.IsObject());
    // The keys are spelled out here rather than taken from the constants, so a renamed key, which
    // would orphan the values already stored, makes the test fail.
    EXPECT_STREQ(onDisk["ZANFIR_TODAY_DATE"].GetString(), "2024-03-05");
    EXPECT_EQ(onDisk["ZANFIR_RUN_COUNT"].GetInt(), 1);

    // Later the same local day.
    restartProcess();
    // The clock must be moved before init, which takes the date and the time of this launch from
    // it.
    clock().setLocalTime(2024, 3, 5, 23, 59, 59);
    const long second = static_cast<long>(engine::Clock::now());
    ZFDirector::init();
    EXPECT_EQ(ZFDirector::getRunCount(), 2);
    EXPECT_FALSE(ZFDirector::isFirstRun());
    EXPECT_FALSE(ZFDirector::isTodayFirstRun());
    EXPECT_EQ(ZFDirector::getFirstRunTime(), first);
    EXPECT_EQ(ZFDirector::getLastRunTime(), second);
    EXPECT_EQ(ZFDirector::getTodayDate(), "2024-03-05");

    // Just after local midnight; in UTC it is still the same day as the first launch.
    restartProcess();
    // In UTC this is 15:00:01 on 5 March, and the first launch was at 05:07:09 on that day. A date
    // taken from UTC would miss the new day.
    clock().setLocalTime(2024, 3, 6, 0, 0, 1);
    ZFDirector::init();
    EXPECT_EQ(ZFDirector::getRunCount(), 3);
    EXPECT_TRUE(ZFDirector::isTodayFirstRun());
    EXPECT_EQ(ZFDirector::getTodayDate(), "2024-03-06");
    EXPECT_EQ(ZFDirector::getFirstRunTime(), first);

    // The flag stays fixed for the process, whatever the clock does afterwards.
    clock().setLocalTime(2024, 3, 9);
    EXPECT_TRUE(ZFDirector::isTodayFirstRun());
}

TEST_F(ZFDirectorTest, StoredTimesThatAreNotNumbersReadAsZero) {
    Settings* settings = Settings::getInstance();
    struct Case {
        const char* stored;
        long expected;
    };
    // The getters look at the settings on each call, so no init is needed between cases. Text
    // without digits gives 0, and a blank before the number is skipped.
    for (const Case& c : {Case{"", 0}, Case{"soon", 0}, Case{"1709615229", 1709615229L}, Case{" 12", 12}}) {
        settings->setString(ZFDirector::kFirstRunTimeKey, c.stored);
        settings->setString(ZFDirector::kLastRunTimeKey, c.stored);
        EXPECT_EQ(ZFDirector::getFirstRunTime(), c.expected) << '"' << c.stored << '"';
        EXPECT_EQ(ZFDirector::getLastRunTime(), c.expected) << '"' << c.stored << '"';
    }
    settings->setInt(ZFDirector::kFirstRunTimeKey, 5); // the wrong kind reads as absent
    EXPECT_EQ(ZFDirector::getFirstRunTime(), 0);
}

// The launch count saturates and never goes backwards; a stored count beyond the int range reads
// as the nearest int, a negative one as nothing.
TEST_F(ZFDirectorTest, RunCountSaturatesAndReadsOutOfRangeValuesAsTheNearest) {
    // Columns: the count before the launch, the count stored after it, and what getRunCount
    // returns. 4294967296 is 2 to the power 32, whose low 32 bits are zero, so a plain cast to int
    // would make a huge count look like a new installation. The INT_MAX row shows that only the
    // reading is limited to int, while the stored count goes on. -5 counts as 0 and becomes 1.
    const struct {
        std::int64_t stored;
        std::int64_t storedAfterLaunch;
        int read;
    } cases[] = {
        {INT64_MAX, INT64_MAX, INT_MAX},
        {INT64_MAX - 1, INT64_MAX, INT_MAX},
        {4294967296, 4294967297, INT_MAX},
        {INT_MAX, std::int64_t{INT_MAX} + 1, INT_MAX},
        {-5, 1, 1},
    };
    for (const auto& c : cases) {
        restartProcess();
        // Written after the restart and before init, so that init finds it as the count left by
        // earlier launches.
        Settings::getInstance()->setInt(ZFDirector::kRunCountKey, c.stored);
        ZFDirector::init();
        EXPECT_EQ(Settings::getInstance()->getInt(ZFDirector::kRunCountKey), c.storedAfterLaunch) << c.stored;
        EXPECT_EQ(ZFDirector::getRunCount(), c.read) << c.stored;
    }
}

TEST_F(ZFDirectorTest, ScreenShapeIsWhicheverDesignRatioIsCloser) {
    struct Case {
        float width;
        float height;
        bool phone;
        bool pad;
    };
    // The two ratios are 16:9 and 4:3, or 16/9 and 12/9, with 14/9 in the middle; there neither
    // answer is true. 2160x1080 has ratio 2, about 0.22 from 16:9 and 0.67 from 4:3, so it is a
    // phone. A square is nearer to 4:3 and so a pad.
    const Case cases[] = {
        {2160.f, 1080.f, true, false}, {1080.f, 2160.f, true, false}, {720.f, 1280.f, true, false},
        {2048.f, 1536.f, false, true}, {1536.f, 2048.f, false, true}, {1280.f, 960.f, false, true},
        {1000.f, 1000.f, false, true}, {1400.f, 900.f, false, false}, // 14:9 lies exactly halfway
    };
    // Each case is a launch: the screen is the first window size the director is given.
    for (const Case& c : cases) {
        engine::Director::destroyInstance();
        engine::Director::getInstance()->setFrameSize({c.width, c.height});
        // The longer side is divided by the shorter one, so the ratio does not depend on how the
        // screen is turned.
        EXPECT_GE(ZFDirector::getScreenRatio(), 1.f);
        EXPECT_EQ(ZFDirector::isPhoneResolution(), c.phone) << c.width << "x" << c.height;
        EXPECT_EQ(ZFDirector::isPadResolution(), c.pad) << c.width << "x" << c.height;
    }
    engine::Director::destroyInstance();
    engine::Director::getInstance()->setFrameSize({1080.f, 2160.f});
    const float portrait = ZFDirector::getScreenRatio();
    engine::Director::destroyInstance();
    engine::Director::getInstance()->setFrameSize({2160.f, 1080.f});
    EXPECT_FLOAT_EQ(ZFDirector::getScreenRatio(), portrait);
    EXPECT_FLOAT_EQ(portrait, 2.f);
}

TEST_F(ZFDirectorTest, PhoneOrPadIsDecidedOnceAtLaunch) {
    engine::Director::destroyInstance();
    engine::Director::getInstance()->setFrameSize({450.f, 800.f}); // launched 9:16
    EXPECT_FALSE(ZFDirector::isPadResolution());
    engine::Director::getInstance()->setFrameSize({600.f, 800.f}); // resized to 3:4
    // 800 / 600 is exactly 4:3 and would be a pad if measured now, but the shape from launch stays
    // in force.
    EXPECT_FALSE(ZFDirector::isPadResolution());
    EXPECT_TRUE(ZFDirector::isPhoneResolution());
    engine::Director::getInstance()->setFrameSize({450.f, 800.f});
    EXPECT_FALSE(ZFDirector::isPadResolution());
}

TEST_F(ZFDirectorTest, IPadOnlyWhenThePlatformSaysSo) {
    EXPECT_FALSE(ZFDirector::isIPad());
    engine::Device::getRecorder()->setPlatformKind(engine::PlatformKind::Android);
    EXPECT_FALSE(ZFDirector::isIPad());
    engine::Device::getRecorder()->setPlatformKind(engine::PlatformKind::IPad);
    EXPECT_TRUE(ZFDirector::isIPad());
}

namespace {

// A scene with one full-screen node that counts the touches it receives.
class ZFDirectorTouchTest : public tuk_test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        ZFDirector::init();
        m_scene = engine::Scene::create();
        m_button = engine::Node::create();
        m_button->setContentSize({720.f, 1280.f});
        m_scene->addChild(m_button);
        auto listener = engine::TouchListener::create();
        // This listener keeps touches for itself, so a lock works only if it gets hold of them
        // earlier.
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](engine::Touch*) {
            ++m_began;
            return true;
        };
        listener->onTouchEnded = [this](engine::Touch*) { ++m_ended; };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, m_button);
        engine::Director::getInstance()->runWithScene(m_scene);
        stepFrames(1);
    }
    void TearDown() override {
        // Both references go before the base class ends the singletons behind the scene.
        m_button.reset();
        m_scene.reset();
        FrameworkFixture::TearDown();
    }
    // Presses and lets go within one frame.
    void tap() {
        // The queued input is carried out by the frame step below, so a tap uses up one frame,
        // which the timed tests have to count.
        engine::Director::getInstance()->queueInput([](engine::EventDispatcher& d) {
            d.touchBegan(1, {100.f, 100.f});
            d.touchEnded(1, {100.f, 100.f});
        });
        stepFrames(1);
    }

    engine::RefPtr<engine::Scene> m_scene;
    engine::RefPtr<engine::Node> m_button;
    int m_began = 0;
    int m_ended = 0;
};

} // namespace

TEST_F(ZFDirectorTouchTest, LockSwallowsNewTouchesButNotOnesInProgress) {
    tap();
    EXPECT_EQ(m_began, 1);

    ZFDirector::getInstance()->setScreenTouchLocked(true);
    EXPECT_TRUE(ZFDirector::getInstance()->isScreenTouchLocked());
    tap();
    EXPECT_EQ(m_began, 1);

    ZFDirector::getInstance()->setScreenTouchLocked(false);
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Sent straight to the dispatcher instead of through tap, so that the lock can be set between
    // press and release.
    dispatcher->touchBegan(2, {10.f, 10.f});
    ZFDirector::getInstance()->setScreenTouchLocked(true);
    dispatcher->touchEnded(2, {10.f, 10.f}); // the touch began before the lock: it ends normally
    EXPECT_EQ(m_began, 2);
    // One end from the first tap and one from this touch; the tap made under the lock added
    // neither a start nor an end.
    EXPECT_EQ(m_ended, 2);

    // Destroying the framework director takes the lock away with it.
    ZFDirector::destroyInstance();
    // No unlock came before this, so the tap gets through only because the lock left with its
    // owner.
    tap();
    EXPECT_EQ(m_began, 3);
}

TEST_F(ZFDirectorTouchTest, PostDelayedWithLockSwallowsTouchesUntilTheCall) {
    ZFDirector* zf = ZFDirector::getInstance();
    // Starts as true, so only the delayed call itself can turn it to false.
    bool lockedDuringCall = true;
    int calls = 0;
    // The lock is set at once, and at the end it is released before the function runs, not after.
    // In the other order the lock set inside the function would be undone straight away, and
    // lockedDuringCall would be true.
    ZFDirector::postDelayed(
        m_button,
        [&] {
            ++calls;
            lockedDuringCall = zf->isScreenTouchLocked();
            zf->setScreenTouchLocked(true); // the call may lock again for its own reasons
        },
        0.1f, true);
    EXPECT_TRUE(zf->isScreenTouchLocked());
    // The tap is also the first of the six frames that make up 0.1 s, which leaves four here and
    // one for the call.
    tap(); // frame 1
    EXPECT_EQ(m_began, 0);
    stepFrames(4); // frames 2-5
    EXPECT_EQ(calls, 0);
    stepFrames(1); // frame 6: 0.1 s
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(lockedDuringCall);
    EXPECT_TRUE(zf->isScreenTouchLocked());

    zf->setScreenTouchLocked(false);
    tap();
    EXPECT_EQ(m_began, 1);
}

TEST_F(ZFDirectorTouchTest, PostDelayedWithoutLockLeavesTheLockAlone) {
    ZFDirector* zf = ZFDirector::getInstance();
    int calls = 0;
    // 0.05 s are three frames; the tap below uses one, so this call is still waiting when the lock
    // is set.
    ZFDirector::postDelayed(
        m_button, [&] { ++calls; }, 0.05f, false);
    EXPECT_FALSE(zf->isScreenTouchLocked());
    tap();
    EXPECT_EQ(m_began, 1);

    // Locked for another reason: the call neither unlocks nor is blocked.
    zf->setScreenTouchLocked(true);
    ZFDirector::postDelayed(m_button, {}, 0.05f, false); // an empty function is skipped
    // Long enough for both: the first call needs two more frames, the empty one three.
    stepFrames(5);
    EXPECT_EQ(calls, 1);
    // A delayed call made without the lock flag must not release a lock that someone else set.
    EXPECT_TRUE(zf->isScreenTouchLocked());
}

TEST_F(ZFDirectorTouchTest, PostDelayedFollowsTheNodesActionTimeline) {
    int calls = 0;
    ZFDirector::postDelayed(
        m_button, [&] { ++calls; }, 0.1f, false);
    m_button->pause();
    // Over three times the six frames needed, so a timer independent of the node would have fired.
    stepFrames(20);
    EXPECT_EQ(calls, 0);
    m_button->resume();
    // The full six frames are still due after resume; the paused ones did not count.
    stepFrames(6);
    EXPECT_EQ(calls, 1);

    // Dropped with the node's actions: neither the call nor the unlock happens.
    ZFDirector::postDelayed(
        m_button, [&] { ++calls; }, 0.1f, true);
    m_button->stopAllActions();
    stepFrames(20);
    EXPECT_EQ(calls, 1);
    // The unlock belongs to the same action as the call. Whoever stops the actions of a node with
    // a locking call pending has to unlock the screen, or touches stay blocked.
    EXPECT_TRUE(ZFDirector::getInstance()->isScreenTouchLocked());
}

TEST_F(ZFDirectorTest, InitRestoresTheAudioSwitchesAndEndDestroysBothSingletons) {
    // Stored before init, which is what copies the switches into the audio engine.
    Settings::getInstance()->setBool(zanfir::ZFAudioEngine::kBGMMuteKey, true);
    ZFDirector::init();
    EXPECT_TRUE(zanfir::ZFAudioEngine::getInstance()->isBGMMute());
    EXPECT_FALSE(zanfir::ZFAudioEngine::getInstance()->isEffectMute());
    ZFDirector::getInstance()->setScreenTouchLocked(true);
    // Counted while locked, to be compared with the count after end.
    const std::size_t listeners = engine::Director::getInstance()->getEventDispatcher()->getListenerCount();

    ZFDirector::end();
    // Exactly one listener fewer: end takes the framework director's listener out of the engine's
    // dispatcher, which lives on.
    EXPECT_EQ(engine::Director::getInstance()->getEventDispatcher()->getListenerCount(), listeners - 1);
    EXPECT_FALSE(zanfir::ZFAudioEngine::getInstance()->isBGMMute()); // a fresh, uninitialised one
    EXPECT_FALSE(ZFDirector::getInstance()->isScreenTouchLocked());
    // The flag set by init is cleared as well, so the state matches that of a process before init.
    EXPECT_FALSE(ZFDirector::isTodayFirstRun());
}
