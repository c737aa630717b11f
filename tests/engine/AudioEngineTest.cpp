/*
 * Drives the audio engine against a simulated device and checks what callers can see: ids, states,
 * volumes, log lines and the exact frame on which a finish callback runs. Sound time passes only
 * when a test steps the Director, at 60 steps per second of sound, so a 0.25 s file ends after
 * exactly 15 steps and no test waits for real time. Finish callbacks made by the fixture append to
 * one shared list, which the tests read after stepping. The engine and the Director are
 * singletons, so both are destroyed after each test to keep ids, sounds and frame counts from
 * leaking into the next.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimulatedAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::AudioEngine;
using engine::AudioState;
using engine::Director;
using engine::SimulatedAudioDevice;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The constants below build on kData, so it must stay first: within one source file, globals are
// initialised in the order they are written.
const std::string kData = std::string(TUK_SOURCE_DIR) + "/tests/engine/data/audio/";
const std::string kTone = kData + "tone_1s.wav";        // 1.0 s
const std::string kBlip = kData + "blip_250ms.wav";     // 0.25 s
const std::string kBeep = kData + "beep_500ms_id3.mp3"; // 0.5 s

// One entry per callback run, so the list's size shows how often callbacks ran and its order shows
// which came first.
struct Finish {
    int id;
    std::string file;
    std::uint64_t frame; // the frame (counted from 1) during which the callback ran
};

class AudioEngineTest : public ::testing::Test {
protected:
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. The
    // engine then owns the device, and device_ only observes it. device_ is not updated when a
    // test installs another device, so such tests must go through audio() instead.
    void SetUp() override {
        auto device = std::make_unique<SimulatedAudioDevice>();
        device_ = device.get();
        audio()->setDevice(std::move(device));
    }
    // Destroying the Director makes frame numbers start from zero again, which the tests that
    // expect absolute frames such as 30 or 90 rely on.
    void TearDown() override {
        AudioEngine::destroyInstance();
        Director::destroyInstance();
    }

    // Looked up on each call and never cached, since a test may destroy the engine and have a new
    // one made midway.
    static AudioEngine* audio() { return AudioEngine::getInstance(); }
    static std::uint64_t frame() { return Director::getInstance()->getFrameCount(); }
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Director::getInstance()->stepFrame();
        }
    }
    // The frame count goes up only after a step's callbacks have run, hence the + 1: a callback in
    // the 15th step still sees 14 and is recorded as frame 15. The lambda holds this, so it must
    // not run after the fixture is gone.
    AudioEngine::FinishCallback record() {
        return [this](int id, const std::string& file) { finishes_.push_back({id, file, frame() + 1}); };
    }

    SimulatedAudioDevice* device_ = nullptr;
    std::vector<Finish> finishes_;
};

TEST_F(AudioEngineTest, PlayHandsOutFreshIdsThatDescribeTheirInstance) {
    const int a = audio()->play(kTone);
    const int b = audio()->play(kBlip, true, 0.5f);
    ASSERT_GE(a, 0);
    ASSERT_GT(b, a);
    EXPECT_EQ(audio()->getState(a), AudioState::Playing);
    EXPECT_EQ(audio()->getFile(b), kBlip);
    EXPECT_FALSE(audio()->isLoop(a));
    EXPECT_TRUE(audio()->isLoop(b));
    EXPECT_FLOAT_EQ(audio()->getDuration(a), 1.0f);
    EXPECT_FLOAT_EQ(audio()->getDuration(b), 0.25f);
    EXPECT_FLOAT_EQ(audio()->getDuration(kBeep), 0.5f); // decodes a file never played
    // Asking for the length of kBeep created no instance; only the two plays count.
    EXPECT_EQ(audio()->getInstanceCount(), 2u);

    // Far above any id handed out so far, so it can't belong to a live sound.
    const int unknown = b + 1000;
    EXPECT_EQ(audio()->getState(unknown), AudioState::None);
    EXPECT_EQ(audio()->getDuration(unknown), AudioEngine::kTimeUnknown);
    EXPECT_EQ(audio()->getVolume(unknown), 0.f);
    EXPECT_EQ(audio()->getFile(unknown), "");
}

TEST_F(AudioEngineTest, FilesThatCannotPlayGiveInvalidIdAndOneLogLineEach) {
    const std::string cases[] = {
        kData + "no_such_sound.mp3",
        std::string(TUK_SOURCE_DIR) + "/CMakeLists.txt", // exists, but is no sound
        "",
    };
    for (const std::string& file : cases) {
        // A fresh capture for each file makes the count below per file: three failing calls on the
        // same path may log only once between them.
        engine::LogCapture log;
        EXPECT_EQ(audio()->play(file), AudioEngine::kInvalidId) << file;
        EXPECT_EQ(audio()->play(file, true), AudioEngine::kInvalidId) << file;
        EXPECT_EQ(audio()->getDuration(file), AudioEngine::kTimeUnknown) << file;
        EXPECT_EQ(log.problemCount(), 1u) << file;
    }
    EXPECT_EQ(audio()->getInstanceCount(), 0u);
    // A failed play must not leave a voice taken on the device either.
    EXPECT_EQ(device_->getVoicesInUse(), 0u);
}

TEST_F(AudioEngineTest, FinishCallbackRunsOnTheFrameWhenTheSoundIsOver) {
    const struct {
        const std::string& file;
        std::uint64_t frames;
    } cases[] = {{kTone, 60}, {kBlip, 15}, {kBeep, 30}};
    // Stepping to one frame short and then one more pins the end to a single frame: for kBlip,
    // nothing after 14 steps and one entry after the 15th.
    for (const auto& c : cases) {
        finishes_.clear();
        const std::uint64_t start = frame();
        const int id = audio()->play(c.file);
        audio()->setFinishCallback(id, record());
        step(static_cast<int>(c.frames) - 1);
        EXPECT_THAT(finishes_, IsEmpty()) << c.file;
        EXPECT_EQ(audio()->getState(id), AudioState::Playing) << c.file;
        step(1);
        ASSERT_EQ(finishes_.size(), 1u) << c.file;
        EXPECT_EQ(finishes_[0].id, id);
        EXPECT_EQ(finishes_[0].file, c.file);
        EXPECT_EQ(finishes_[0].frame, start + c.frames) << c.file;
        EXPECT_EQ(audio()->getState(id), AudioState::None);
        EXPECT_THAT(audio()->getAudioIds(c.file), IsEmpty());
        // A further second of steps would expose a callback that repeats.
        step(60);
        EXPECT_EQ(finishes_.size(), 1u) << "called once";
    }
}

TEST_F(AudioEngineTest, SoundStartedFromATimerCountsFromTheNextFrame) {
    // Only the variable's address matters, as the key that the timer is registered under.
    int target = 0;
    Director::getInstance()->getScheduler()->scheduleOnce(
        [this](float) { audio()->setFinishCallback(audio()->play(kTone), record()); }, &target, 0.5f, "play");
    step(120);
    ASSERT_EQ(finishes_.size(), 1u);
    // The sound begins during frame 30, so frame 31 is the first that counts towards its length
    // and frame 90 the sixtieth. Counting frame 30 as well would end it on 89.
    EXPECT_EQ(finishes_[0].frame, 30u + 60u); // the timer fires on frame 30
}

TEST_F(AudioEngineTest, LoopingSoundNeverFinishes) {
    const int id = audio()->play(kBlip, true);
    audio()->setFinishCallback(id, record());
    step(200); // 13 passes and a bit
    EXPECT_THAT(finishes_, IsEmpty());
    EXPECT_EQ(audio()->getState(id), AudioState::Playing);
    // 200 steps are 3.333 s; 13 passes of 0.25 s take 3.25 s, which leaves a position of about
    // 0.083 s.
    EXPECT_NEAR(device_->getPosition(id), std::fmod(200.0 / 60.0, 0.25), 1e-4);
}

TEST_F(AudioEngineTest, PauseHoldsTheSoundsTime) {
    const int id = audio()->play(kTone);
    audio()->setFinishCallback(id, record());
    step(30);
    audio()->pause(id);
    EXPECT_EQ(audio()->getState(id), AudioState::Paused);
    EXPECT_TRUE(device_->isPaused(id));
    const double position = device_->getPosition(id);
    step(300);
    EXPECT_THAT(finishes_, IsEmpty());
    // Compared exactly on purpose: a paused position must not move at all, not even by rounding.
    EXPECT_EQ(device_->getPosition(id), position);

    audio()->resume(id);
    EXPECT_EQ(audio()->getState(id), AudioState::Playing);
    const std::uint64_t resumed = frame();
    // One step more than the remaining half second needs, so the recorded frame proves the end
    // came on the 30th step and not merely on the last one.
    step(31);
    ASSERT_EQ(finishes_.size(), 1u);
    EXPECT_EQ(finishes_[0].frame, resumed + 30);
}

TEST_F(AudioEngineTest, StopEndsAnInstanceWithoutItsCallback) {
    const int id = audio()->play(kBlip);
    audio()->setFinishCallback(id, record());
    step(5);
    audio()->stop(id);
    EXPECT_EQ(audio()->getState(id), AudioState::None);
    EXPECT_EQ(device_->getVoicesInUse(), 0u);

    // Calls on the ended id change nothing, and nothing comes of it later.
    audio()->stop(id);
    audio()->resume(id);
    audio()->setVolume(id, 1.f);
    // Setting a callback on an ended id must not call it at once or keep it for later.
    audio()->setFinishCallback(id, record());
    step(60);
    EXPECT_THAT(finishes_, IsEmpty());
    EXPECT_EQ(audio()->getInstanceCount(), 0u);
}

TEST_F(AudioEngineTest, VolumeIsKeptClampedAndReachesTheDevice) {
    // NaN fails every ordered comparison, so a plain min/max clamp could let it through; the
    // expected result is silence.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float set;
        float expected;
    } cases[] = {{0.5f, 0.5f}, {0.f, 0.f}, {1.f, 1.f}, {2.f, 1.f}, {-1.f, 0.f}, {nan, 0.f}};
    // Each value goes in by both routes, as an argument of play and through setVolume, and is read
    // back from both engine and device, so the two can't disagree.
    for (const auto& c : cases) {
        const int started = audio()->play(kTone, false, c.set);
        EXPECT_EQ(audio()->getVolume(started), c.expected) << c.set;
        EXPECT_EQ(device_->getVolume(started), c.expected) << c.set;
        const int changed = audio()->play(kTone);
        audio()->setVolume(changed, c.set);
        EXPECT_EQ(audio()->getVolume(changed), c.expected) << c.set;
        EXPECT_EQ(device_->getVolume(changed), c.expected) << c.set;
    }
    // A silent sound still plays and still ends.
    const int silent = audio()->play(kBlip, false, 0.f);
    audio()->setFinishCallback(silent, record());
    step(15);
    EXPECT_EQ(finishes_.size(), 1u);
}

TEST_F(AudioEngineTest, PauseResumeAndStopAllAtOnce) {
    const int a = audio()->play(kTone);
    const int b = audio()->play(kBlip, true);
    const int c = audio()->play(kBeep);
    for (int id : {a, b, c}) {
        audio()->setFinishCallback(id, record());
    }
    // resumeAll doesn't remember this separate pause: c is expected to play again along with the
    // others.
    audio()->pause(c); // paused on its own before everything is
    audio()->pauseAll();
    for (int id : {a, b, c}) {
        EXPECT_EQ(audio()->getState(id), AudioState::Paused);
    }
    // Longer than the longest of the files, so any sound still running would have reported its
    // end.
    step(120);
    EXPECT_THAT(finishes_, IsEmpty());

    audio()->resumeAll();
    for (int id : {a, b, c}) {
        EXPECT_EQ(audio()->getState(id), AudioState::Playing);
        EXPECT_FALSE(device_->isPaused(id));
    }
    audio()->stopAll();
    EXPECT_EQ(audio()->getInstanceCount(), 0u);
    EXPECT_EQ(device_->getVoicesInUse(), 0u);
    step(120);
    EXPECT_THAT(finishes_, IsEmpty());
}

TEST_F(AudioEngineTest, IdsOfAFileFollowItsLiveInstances) {
    const int a1 = audio()->play(kTone);
    const int b = audio()->play(kBlip);
    const int a2 = audio()->play(kTone, true);
    const int a3 = audio()->play(kTone);
    // Ids come back in the order the sounds were started, and ElementsAre checks that order too.
    EXPECT_THAT(audio()->getAudioIds(kTone), ElementsAre(a1, a2, a3));
    EXPECT_THAT(audio()->getAudioIds(kBlip), ElementsAre(b));
    EXPECT_THAT(audio()->getAudioIds(kBeep), IsEmpty());

    audio()->stop(a1);
    audio()->pause(a3); // paused instances are still held
    EXPECT_THAT(audio()->getAudioIds(kTone), ElementsAre(a2, a3));
    // 60 steps are exactly the length of kTone, so a3 would have ended here had its pause not
    // held.
    step(60); // b ends; a3 is paused; a2 loops
    EXPECT_THAT(audio()->getAudioIds(kBlip), IsEmpty());
    EXPECT_THAT(audio()->getAudioIds(kTone), ElementsAre(a2, a3));
}

TEST_F(AudioEngineTest, FinishCallbacksMayPlayAndStopSounds) {
    // a and b end on the same frame. a's callback stops b (already over: b's callback still runs,
    // since it ended by itself), stops the looping c (whose callback must not run) and starts d.
    const int a = audio()->play(kBlip);
    const int b = audio()->play(kBlip);
    const int c = audio()->play(kTone, true);
    int d = AudioEngine::kInvalidId;
    audio()->setFinishCallback(a, [&](int id, const std::string& file) {
        record()(id, file);
        audio()->stop(b);
        audio()->stop(c);
        // d must be assigned before the callback is set, since the next call uses it as the id.
        d = audio()->play(kBlip);
        // And again from inside d's own callback: a chain of plays.
        audio()->setFinishCallback(d, [&](int id2, const std::string& file2) {
            record()(id2, file2);
            audio()->setFinishCallback(audio()->play(kBlip), record());
        });
    });
    audio()->setFinishCallback(b, record());
    audio()->setFinishCallback(c, record());

    step(15);
    ASSERT_EQ(finishes_.size(), 2u);
    EXPECT_EQ(finishes_[0].id, a);
    EXPECT_EQ(finishes_[1].id, b);
    EXPECT_EQ(audio()->getState(c), AudioState::None);
    ASSERT_NE(d, AudioEngine::kInvalidId);
    EXPECT_EQ(audio()->getState(d), AudioState::Playing);

    // d starts on frame 15 and ends on 30; the sound its callback starts then ends on 45, which is
    // the last of these steps.
    step(30);
    ASSERT_EQ(finishes_.size(), 4u);
    EXPECT_EQ(finishes_[2].id, d);
    EXPECT_EQ(finishes_[2].frame, 30u);
    EXPECT_GT(finishes_[3].id, d);
    EXPECT_EQ(finishes_[3].frame, 45u);
}

TEST_F(AudioEngineTest, InstanceLimitRefusesWithOneLogLineUntilAVoiceIsFree) {
    // Looping sounds fill both places, so neither can free itself by ending and only the stop
    // below makes room.
    audio()->setMaxInstances(2);
    const int a = audio()->play(kTone, true);
    ASSERT_GE(audio()->play(kTone, true), 0);
    engine::LogCapture log;
    EXPECT_EQ(audio()->play(kBlip), AudioEngine::kInvalidId);
    EXPECT_EQ(audio()->play(kBlip), AudioEngine::kInvalidId);
    // Two refusals in a row share one log line.
    EXPECT_EQ(log.problemCount(), 1u);
    audio()->stop(a);
    EXPECT_GE(audio()->play(kBlip), 0);
}

TEST_F(AudioEngineTest, IdsAreNotReusedByALaterEngine) {
    // This id came from an engine that is then destroyed, so code still holding it can't hit a
    // sound of the next engine by mistake.
    const int first = audio()->play(kTone);
    AudioEngine::destroyInstance();
    const int later = AudioEngine::getInstance()->play(kTone);
    EXPECT_GT(later, first);
}

TEST_F(AudioEngineTest, PreloadDecodesNowAndReportsOnTheNextFrame) {
    std::vector<bool> results;
    engine::LogCapture log;
    audio()->preload(kBeep, [&](bool ok) { results.push_back(ok); });
    audio()->preload(kData + "missing.wav", [&](bool ok) { results.push_back(ok); });
    audio()->preload(kBlip); // without a callback
    EXPECT_TRUE(device_->isLoaded(kBeep));
    EXPECT_TRUE(device_->isLoaded(kBlip));
    // The files are already decoded at this point, yet no callback has run: results never arrive
    // inside the preload call itself.
    EXPECT_THAT(results, IsEmpty());
    step(1);
    // Callbacks run in the order of the requests, and a missing file reports false instead of
    // staying silent.
    EXPECT_THAT(results, ElementsAre(true, false));
    EXPECT_EQ(log.problemCount(), 1u);
}

TEST_F(AudioEngineTest, DurationProviderGoesFirstAndTheFilesOwnLengthBacksItUp) {
    // The provider claims 2 s for a file that holds 1 s, so the two sources can be told apart.
    // Returning nullopt hands the question back to the file's own length.
    auto device = std::make_unique<SimulatedAudioDevice>(
        [](const std::string& file, const std::vector<std::uint8_t>&) -> std::optional<double> {
            if (file == kTone) {
                return 2.0;
            }
            return std::nullopt;
        });
    audio()->setDevice(std::move(device));
    EXPECT_FLOAT_EQ(audio()->getDuration(kTone), 2.0f);
    EXPECT_FLOAT_EQ(audio()->getDuration(kBlip), 0.25f);
    audio()->setFinishCallback(audio()->play(kTone), record());
    step(120);
    ASSERT_EQ(finishes_.size(), 1u);
    // The provider's length also decides when the sound ends: frame 120, not 60.
    EXPECT_EQ(finishes_[0].frame, 120u);
}

// Fails to open but is otherwise a working simulated device. Its different name lets a test see
// whether the engine kept it or replaced it.
class UnavailableDevice : public SimulatedAudioDevice {
public:
    const char* getName() const override { return "unavailable"; }
    bool open(std::string& error) override {
        error = "no sound server";
        return false;
    }
};

TEST_F(AudioEngineTest, DeviceChangeEndsSoundsAndAFailedOpenGoesOnSilently) {
    const int before = audio()->play(kBlip);
    audio()->setFinishCallback(before, record());

    engine::LogCapture log;
    audio()->setDevice(std::make_unique<UnavailableDevice>());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no sound server"));
    // The refused device would answer "unavailable", so this name shows that another one took its
    // place.
    EXPECT_STREQ(audio()->getDevice()->getName(), "simulated");
    EXPECT_EQ(audio()->getState(before), AudioState::None);

    const int after = audio()->play(kBlip);
    ASSERT_GE(after, 0);
    audio()->setFinishCallback(after, record());
    step(15);
    // Both sounds would have ended within these 15 steps, so a single entry proves that the device
    // change dropped the first one's callback.
    ASSERT_EQ(finishes_.size(), 1u);
    EXPECT_EQ(finishes_[0].id, after);
}

} // namespace
