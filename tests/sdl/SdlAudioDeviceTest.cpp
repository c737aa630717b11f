#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioFileProbe.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <thread>

using engine::AudioEngine;
using engine::SdlAudioDevice;

namespace {

const std::string kData = std::string(TUK_SOURCE_DIR) + "/tests/engine/data/audio/";

std::vector<std::uint8_t> readFixture(const std::string& name) {
    return engine::FileUtils::getInstance()->getDataFromFile(kData + name);
}

// Sounds really play here (in real time, on SDL's dummy driver unless the caller chose another),
// so waiting for one to end polls with a generous bound instead of a fixed number of frames.
template <class Done> bool waitUntil(Done done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
        SDL_Delay(5);
    }
    return done();
}

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string error;
        if (!device_.open(error)) {
            GTEST_SKIP() << "no SDL audio device here: " << error;
        }
    }

    [[nodiscard]] bool load(const std::string& name) { return device_.load(name, readFixture(name)); }

    SdlAudioDevice device_;
};

TEST_F(SdlAudioDeviceTest, DurationsComeFromTheDecodedChunkAndMatchTheFilesOwnLength) {
    // At the mixer's own rate (44.1 kHz) nothing is resampled, so the decoded length is exact.
    for (const char* name : {"tone_1s.wav", "blip_250ms.wav", "beep_500ms_id3.mp3", "beep_notag.mp3"}) {
        ASSERT_TRUE(load(name)) << name;
        EXPECT_NEAR(device_.getDuration(name), *engine::AudioFileProbe::getDuration(readFixture(name)), 1e-4)
            << name;
    }
    EXPECT_FALSE(device_.load("text", {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'}));
    EXPECT_LT(device_.getDuration("text"), 0.0);
}

TEST_F(SdlAudioDeviceTest, EachInstanceGetsItsOwnChannelWithItsVolumeAndPauseState) {
    ASSERT_TRUE(load("tone_1s.wav"));
    std::set<int> channels;
    const int count = SdlAudioDevice::kInitialChannels + 4; // more than the first allocation
    for (int id = 0; id < count; ++id) {
        ASSERT_TRUE(device_.start(id, "tone_1s.wav", true, id == 0 ? 0.5f : 1.f));
        channels.insert(device_.getChannel(id));
    }
    EXPECT_EQ(static_cast<int>(channels.size()), count);
    EXPECT_GE(device_.getChannelCount(), count);

    const int channel = device_.getChannel(0);
    // Volume 0.5, mixed with the device's headroom.
    EXPECT_EQ(Mix_Volume(channel, -1),
              static_cast<int>(std::lround(0.5f * SdlAudioDevice::kMixGain * MIX_MAX_VOLUME)));
    device_.setVolume(0, 0.f);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    device_.pause(0);
    EXPECT_TRUE(Mix_Paused(channel));
    device_.resume(0);
    EXPECT_FALSE(Mix_Paused(channel));

    // A stopped instance frees its channel and is never reported as finished.
    device_.stop(0);
    EXPECT_FALSE(Mix_Playing(channel));
    EXPECT_EQ(device_.getChannel(0), -1);
    std::vector<int> finished;
    device_.collectFinished(finished);
    EXPECT_TRUE(finished.empty());
    ASSERT_TRUE(device_.start(100, "tone_1s.wav", false, 1.f));
    EXPECT_EQ(device_.getChannel(100), channel);
}

TEST_F(SdlAudioDeviceTest, ASoundThatRunsOutIsReportedOnceAndFreesItsChannel) {
    ASSERT_TRUE(load("blip_250ms.wav"));
    ASSERT_TRUE(device_.start(7, "blip_250ms.wav", false, 1.f));
    ASSERT_TRUE(device_.start(8, "blip_250ms.wav", true, 1.f));
    std::vector<int> finished;
    ASSERT_TRUE(waitUntil([&] {
        device_.collectFinished(finished);
        return !finished.empty();
    }));
    EXPECT_EQ(finished, std::vector<int>{7});
    EXPECT_EQ(device_.getChannel(7), -1);
    EXPECT_GE(device_.getChannel(8), 0) << "a looping sound goes on";
    finished.clear();
    device_.collectFinished(finished);
    EXPECT_TRUE(finished.empty());
}

class SdlAudioEngineTest : public ::testing::Test {
protected:
    void TearDown() override {
        AudioEngine::destroyInstance();
        engine::Director::destroyInstance();
    }
};

TEST_F(SdlAudioEngineTest, FinishCallbackArrivesOnTheMainThreadDuringAFrame) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setDevice(std::make_unique<SdlAudioDevice>());
    if (std::string(audio->getDevice()->getName()) != "sdl-mixer") {
        GTEST_SKIP() << "no SDL audio device here";
    }
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id callbackThread;
    int calls = 0;
    bool stepping = false;
    bool calledInFrame = false;
    const int id = audio->play(kData + "blip_250ms.wav");
    ASSERT_GE(id, 0);
    audio->setFinishCallback(id, [&](int, const std::string&) {
        ++calls;
        callbackThread = std::this_thread::get_id();
        calledInFrame = stepping;
    });
    ASSERT_TRUE(waitUntil([&] {
        stepping = true;
        engine::Director::getInstance()->stepFrame();
        stepping = false;
        return calls > 0;
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, mainThread);
    EXPECT_TRUE(calledInFrame);
    EXPECT_EQ(audio->getState(id), engine::AudioState::None);
}

TEST_F(SdlAudioEngineTest, NoAudioDriverMeansASilentGameThatStillKeepsTime) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "tuk-no-such-driver", 1);
    engine::LogCapture log;
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setDevice(std::make_unique<SdlAudioDevice>());
    previous ? setenv("SDL_AUDIODRIVER", saved.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");

    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_STREQ(audio->getDevice()->getName(), "simulated");
    int calls = 0;
    const int id = audio->play(kData + "blip_250ms.wav");
    audio->setFinishCallback(id, [&](int, const std::string&) { ++calls; });
    for (int i = 0; i < 15; ++i) {
        engine::Director::getInstance()->stepFrame();
    }
    EXPECT_EQ(calls, 1);
}

} // namespace

namespace {

// The loudest of the output seen by SDL_mixer's post-mix hook (audio thread).
std::atomic<int> g_outputPeak{0};
std::atomic<long> g_fullScaleSamples{0};
std::atomic<long> g_samplesSeen{0};

void measureOutput(void*, Uint8* stream, int bytes) {
    // The device opens signed 16-bit output (MIX_DEFAULT_FORMAT).
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    int peak = g_outputPeak.load();
    long full = 0;
    for (int i = 0; i < bytes / 2; ++i) {
        const int v = std::abs(static_cast<int>(samples[i]));
        peak = std::max(peak, v);
        full += v >= 32767;
    }
    g_outputPeak.store(peak);
    g_fullScaleSamples += full;
    g_samplesSeen += bytes / 2;
}

// The game's own sounds as a fast run has them: the fever music, and on every tap a punch with
// an attack voice, with the life-up and the thunder of a run's end on top now and then, taps
// four times a second. SDL_mixer adds the channels and clips; with the headroom nothing
// reaches full scale.
TEST_F(SdlAudioDeviceTest, TheGamesSoundsTogetherStayBelowFullScale) {
    auto* files = engine::FileUtils::getInstance();
    files->setAssetsRoot(TUK_ASSETS_DIR);
    const std::string music = "sounds/bgm_game_fever_metal_opening.mp3";
    const std::vector<std::string> voices = {"sounds/kung_fu_voice_1.mp3", "sounds/kung_fu_voice_2.mp3",
                                             "sounds/kung_fu_voice_3.mp3", "sounds/kung_fu_voice_4.mp3"};
    const std::vector<std::string> extras = {"sounds/life_up.mp3", "sounds/thunder.mp3",
                                             "sounds/game_over.mp3"};
    const std::string punch = "sounds/punch_1.mp3";
    std::vector<std::string> all = voices;
    all.insert(all.end(), extras.begin(), extras.end());
    all.push_back(music);
    all.push_back(punch);
    for (const std::string& file : all) {
        ASSERT_TRUE(device_.load(file, files->getDataFromFile(file))) << file;
    }
    g_outputPeak = 0;
    g_fullScaleSamples = 0;
    g_samplesSeen = 0;
    Mix_SetPostMix(&measureOutput, nullptr);
    int id = 0;
    ASSERT_TRUE(device_.start(id++, music, true, 1.f));
    // Four seconds of output (real time).
    for (int tap = 0; tap < 16; ++tap) {
        ASSERT_TRUE(device_.start(id++, punch, false, 1.f));
        ASSERT_TRUE(device_.start(id++, voices[tap % voices.size()], false, 1.f));
        if (tap % 5 == 0) {
            ASSERT_TRUE(device_.start(id++, extras[(tap / 5) % extras.size()], false, 1.f));
        }
        SDL_Delay(250);
    }
    Mix_SetPostMix(nullptr, nullptr);
    ASSERT_GT(g_samplesSeen.load(), 44100L) << "the mixer produced output";
    EXPECT_EQ(g_fullScaleSamples.load(), 0L) << "peak " << g_outputPeak.load();
    EXPECT_GT(g_outputPeak.load(), 3000) << "still clearly audible";
}

// A WAV of `seconds` of a quiet tone, 44.1 kHz stereo 16-bit: at a second it is larger than
// what is decoded whole, so it streams.
std::vector<std::uint8_t> toneWav(double seconds) {
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * 44100.0);
    const std::uint32_t dataBytes = frames * 4;
    std::vector<std::uint8_t> out;
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto u16 = [&out](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    u32(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(1000.0 * std::sin(i * 0.05));
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v));
    }
    return out;
}

// Long files stream on SDL_mixer's music stream instead of being decoded whole: their length is
// known, pause, volume and stop act on the stream, a second instance meanwhile plays decoded on
// a channel, and a stream that runs out is reported once, like a channel.
TEST_F(SdlAudioDeviceTest, LongFilesStreamAndBehaveLikeEveryOtherSound) {
    auto* files = engine::FileUtils::getInstance();
    files->setAssetsRoot(TUK_ASSETS_DIR);
    const std::string music = "sounds/bgm_game_fever_metal_opening.mp3";
    const std::vector<std::uint8_t> bytes = files->getDataFromFile(music);
    ASSERT_GT(bytes.size(), SdlAudioDevice::kStreamFromBytes);
    ASSERT_TRUE(device_.load(music, bytes));
    EXPECT_TRUE(device_.isStreamed(music));
    EXPECT_NEAR(device_.getDuration(music), *engine::AudioFileProbe::getDuration(bytes), 0.1);
    ASSERT_TRUE(load("blip_250ms.wav"));
    EXPECT_FALSE(device_.isStreamed("blip_250ms.wav"));

    ASSERT_TRUE(device_.start(1, music, true, 1.f));
    EXPECT_EQ(device_.getStreamingInstance(), 1);
    EXPECT_EQ(device_.getChannel(1), -1);
    device_.pause(1);
    EXPECT_TRUE(Mix_PausedMusic());
    device_.resume(1);
    EXPECT_FALSE(Mix_PausedMusic());
    device_.setVolume(1, 0.f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    ASSERT_TRUE(device_.start(2, music, false, 1.f)); // the stream is taken
    EXPECT_GE(device_.getChannel(2), 0);
    device_.stop(1);
    EXPECT_EQ(device_.getStreamingInstance(), -1);
    EXPECT_FALSE(Mix_PlayingMusic());
    device_.stop(2);

    const std::string shortStream = "tone.wav";
    ASSERT_TRUE(device_.load(shortStream, toneWav(1.0)));
    ASSERT_TRUE(device_.isStreamed(shortStream));
    ASSERT_TRUE(device_.start(3, shortStream, false, 1.f));
    std::vector<int> finished;
    ASSERT_TRUE(waitUntil([&] {
        device_.collectFinished(finished);
        return !finished.empty();
    }));
    EXPECT_EQ(finished, std::vector<int>{3});
    EXPECT_EQ(device_.getStreamingInstance(), -1);
    SDL_Delay(50);
    device_.collectFinished(finished);
    EXPECT_EQ(finished.size(), 1u);
}

} // namespace
