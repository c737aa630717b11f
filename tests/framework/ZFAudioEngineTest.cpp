/*
 * Plays short generated WAV files through the framework's audio layer and checks the outcome on
 * two levels: the state kept by the engine's AudioEngine, and the volume, position and pause flag
 * of a simulated device. Playback advances with the fixture's frame steps, sixty to a second, so
 * positions and ends are predictable. Music and effects have separate mute switches, which are
 * stored in the settings and come back only through init. A device must be installed again after
 * restartProcess before m_device is used.
 */
#include "framework/ZFAudioEngine.h"

#include "FrameworkFixture.h"

#include "engine/audio/SimulatedAudioDevice.h"
#include "engine/base/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

using engine::AudioEngine;
using engine::AudioState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zanfir::ZFAudioEngine;

namespace {

// A silent 16-bit mono WAV file of the given length at 8 kHz.
void writeWav(const std::string& path, double seconds) {
    const std::uint32_t rate = 8000;
    // For example, 0.25 s gives 2000 samples and so 4000 bytes of data.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataSize = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        // WAV numbers are stored lowest byte first; writing them byte by byte keeps the file the
        // same on any host.
        for (int i = 0; i < 4; ++i) {
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    out << "RIFF";
    // The RIFF size leaves out the eight bytes before its own end: 36 is the rest of the 44-byte
    // header.
    u32(36 + dataSize);
    out << "WAVEfmt ";
    // Length of the format block: the six fields that follow add up to 16 bytes.
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    // Bytes per second, then bytes per sample and bits per sample; the three must agree with each
    // other and with the two bytes per sample in dataSize.
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(dataSize);
    out << std::string(dataSize, '\0');
}

class ZFAudioEngineTest : public tuk_test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        m_bgm = dataDir() + "bgm_2s.wav";
        m_other = dataDir() + "bgm_other_2s.wav";
        m_click = dataDir() + "click_250ms.wav";
        m_coin = dataDir() + "coin_500ms.wav";
        writeWav(m_bgm, 2.0);
        writeWav(m_other, 2.0);
        writeWav(m_click, 0.25);
        writeWav(m_coin, 0.5);
        installDevice();
    }
    // The engine takes over the device, and m_device only points into it. That pointer is stale
    // once the engine is destroyed, until this runs again.
    void installDevice() {
        auto device = std::make_unique<engine::SimulatedAudioDevice>();
        // Taken before the move, which leaves the unique_ptr empty.
        m_device = device.get();
        AudioEngine::getInstance()->setDevice(std::move(device));
    }
    static ZFAudioEngine* zf() { return ZFAudioEngine::getInstance(); }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }

    std::string m_bgm, m_other, m_click, m_coin;
    engine::SimulatedAudioDevice* m_device = nullptr;
};

} // namespace

TEST_F(ZFAudioEngineTest, MutedEffectsPlaySilentlyAndUnmutingRaisesEveryLiveOne) {
    zf()->setEffectMute(true);
    const int click = zf()->playEffect(m_click);
    const int coin1 = zf()->playEffect(m_coin);
    const int coin2 = zf()->playEffect(m_coin);
    ASSERT_NE(click, ZFAudioEngine::kInvalidAudioId);
    EXPECT_EQ(audio()->getState(click), AudioState::Playing);
    // Muted means playing at volume zero, not being held back; that is why unmuting can make a
    // sound audible halfway through.
    EXPECT_EQ(m_device->getVolume(click), 0.f);
    EXPECT_THAT(zf()->getEffectFiles(), ElementsAre(m_click, m_coin)); // each file once

    const int music = zf()->playBGM(m_bgm, true);
    EXPECT_EQ(m_device->getVolume(music), 1.f); // music has its own switch

    zf()->setEffectMute(false);
    for (int id : {click, coin1, coin2}) {
        EXPECT_EQ(m_device->getVolume(id), 1.f) << id;
    }
    EXPECT_EQ(zf()->getEffectVolume(), 1.f);
}

TEST_F(ZFAudioEngineTest, MutingMusicKeepsItPlayingWhereItIs) {
    const int music = zf()->playBGM(m_bgm, true);
    stepFrames(30);
    zf()->setBGMMute(true);
    EXPECT_EQ(m_device->getVolume(music), 0.f);
    EXPECT_EQ(audio()->getState(music), AudioState::Playing);
    stepFrames(30);
    zf()->setBGMMute(false);
    EXPECT_EQ(m_device->getVolume(music), 1.f);
    // 30 audible and 30 muted steps make 1.0 s, so the track ran on while silent. The tolerance is
    // slightly more than one step of 1/60 s.
    EXPECT_NEAR(m_device->getPosition(music), 1.0, 0.02);
    EXPECT_EQ(zf()->getAudioId(m_bgm), std::vector<int>{music});
}

TEST_F(ZFAudioEngineTest, SameMusicAgainKeepsTheTrackAnotherReplacesIt) {
    const int first = zf()->playBGM(m_bgm, true);
    stepFrames(30);
    // The same file returns the running instance, and the false passed for looping is ignored.
    EXPECT_EQ(zf()->playBGM(m_bgm, false), first);
    EXPECT_EQ(audio()->getInstanceCount(), 1u);
    EXPECT_TRUE(audio()->isLoop(first)); // loop setting unchanged
    // The position went on from 30 steps, so the track was not started over.
    EXPECT_NEAR(m_device->getPosition(first), 0.5, 0.02);

    const int second = zf()->playBGM(m_other, true);
    EXPECT_NE(second, first);
    EXPECT_EQ(audio()->getState(first), AudioState::None);
    EXPECT_EQ(zf()->getBGMFile(), m_other);

    zf()->stopBGM();
    EXPECT_EQ(audio()->getState(second), AudioState::None);
    EXPECT_EQ(zf()->getBGMFile(), "");
    const int effect = zf()->playEffect(m_click);
    zf()->stopBGM(); // nothing left to stop: the effect plays on
    EXPECT_EQ(audio()->getState(effect), AudioState::Playing);
}

TEST_F(ZFAudioEngineTest, MusicThatEndedByItselfStartsAgain) {
    const int once = zf()->playBGM(m_click, false);
    // 20 steps are about 0.33 s, longer than the 0.25 s clip.
    stepFrames(20);
    ASSERT_EQ(audio()->getState(once), AudioState::None);
    EXPECT_EQ(zf()->getBGMFile(), m_click); // an ended track stays the current one
    const int again = zf()->playBGM(m_click, false);
    // The file name still matches the current track, yet a new instance starts, because the old
    // one no longer plays.
    EXPECT_NE(again, once);
    EXPECT_EQ(audio()->getState(again), AudioState::Playing);
}

TEST_F(ZFAudioEngineTest, MuteSwitchesSurviveARestart) {
    zf()->init();
    EXPECT_FALSE(zf()->isEffectMute());
    zf()->setMute(true);
    // The switches are in the settings as soon as they are set, without waiting for the process to
    // end.
    EXPECT_TRUE(engine::Settings::getInstance()->getBool(ZFAudioEngine::kEffectMuteKey));
    EXPECT_TRUE(engine::Settings::getInstance()->getBool(ZFAudioEngine::kBGMMuteKey));

    restartProcess();
    // The restart destroyed the engine together with its device, and the volume check below needs
    // a live one.
    installDevice();
    EXPECT_FALSE(zf()->isBGMMute()); // a fresh instance knows nothing until init
    zf()->init();
    EXPECT_TRUE(zf()->isEffectMute());
    EXPECT_TRUE(zf()->isBGMMute());
    const int music = zf()->playBGM(m_bgm, true);
    EXPECT_EQ(m_device->getVolume(music), 0.f);

    zf()->setBGMMute(false);
    // No device is installed this time, since nothing is played or read from m_device afterwards.
    restartProcess();
    zf()->init();
    EXPECT_TRUE(zf()->isEffectMute());
    EXPECT_FALSE(zf()->isBGMMute());
}

TEST_F(ZFAudioEngineTest, EmptyAndUnplayableFiles) {
    EXPECT_EQ(zf()->playEffect(""), ZFAudioEngine::kInvalidAudioId);
    EXPECT_EQ(zf()->playBGM("", true), ZFAudioEngine::kInvalidAudioId);
    EXPECT_EQ(zf()->play2d("", false, 1.f), ZFAudioEngine::kInvalidAudioId);
    EXPECT_THAT(zf()->getEffectFiles(), IsEmpty());
    EXPECT_EQ(zf()->getBGMFile(), "");
    // Empty names are turned away before anything is recorded, unlike the missing file below.
    EXPECT_EQ(audio()->getInstanceCount(), 0u);

    engine::LogCapture log;
    const std::string missing = dataDir() + "missing.mp3";
    EXPECT_EQ(zf()->playBGM(missing, true), ZFAudioEngine::kInvalidAudioId);
    // The name is kept although playback failed, so getBGMFile does not prove that music is
    // playing.
    EXPECT_EQ(zf()->getBGMFile(), missing);
    EXPECT_EQ(zf()->playEffect(missing), ZFAudioEngine::kInvalidAudioId);
    EXPECT_THAT(zf()->getEffectFiles(), ElementsAre(missing));
    EXPECT_EQ(zf()->getDuration(missing), 0.f);
    // Nothing of this file is playing; the two calls only have to return normally.
    zf()->stop(missing);
    zf()->pause(missing);
}

TEST_F(ZFAudioEngineTest, PauseAllAndOperationsByFile) {
    const int music = zf()->playBGM(m_bgm, true);
    const int coin = zf()->playEffect(m_coin);
    EXPECT_FLOAT_EQ(zf()->getDuration(m_coin), 0.5f);
    EXPECT_FLOAT_EQ(zf()->getDuration(music), 2.f);

    zf()->pauseAll();
    EXPECT_TRUE(zf()->isPaused());
    EXPECT_TRUE(m_device->isPaused(music));
    EXPECT_TRUE(m_device->isPaused(coin));
    // A new sound starts at once although isPaused is still true.
    const int during = zf()->playEffect(m_click); // not gated by the flag
    EXPECT_EQ(audio()->getState(during), AudioState::Playing);
    zf()->resumeAll();
    EXPECT_FALSE(zf()->isPaused());
    EXPECT_FALSE(m_device->isPaused(music));

    zf()->pauseBGM();
    EXPECT_EQ(audio()->getState(music), AudioState::Paused);
    zf()->resumeBGM();
    EXPECT_EQ(audio()->getState(music), AudioState::Playing);
    zf()->pause(m_coin);
    EXPECT_EQ(audio()->getState(coin), AudioState::Paused);
    zf()->resume(m_coin);
    zf()->stop(m_coin);
    EXPECT_EQ(audio()->getState(coin), AudioState::None);
    // The file still exists, but its duration was known only through the live instance: 0.5 s
    // while it played, 0 once stopped.
    EXPECT_EQ(zf()->getDuration(m_coin), 0.f);
}

TEST_F(ZFAudioEngineTest, FinishListenerHearsTheInstanceAndFile) {
    std::vector<std::pair<int, std::string>> finished;
    const int coin = zf()->playEffect(m_coin);
    zf()->setOnFinishedListener(coin,
                                [&](int id, const std::string& file) { finished.emplace_back(id, file); });
    // The 0.5 s clip lasts 30 steps. The check stops one short, and the two steps after it leave
    // one to spare for rounding.
    stepFrames(29);
    EXPECT_THAT(finished, IsEmpty());
    stepFrames(2);
    EXPECT_THAT(finished, ElementsAre(std::make_pair(coin, m_coin)));
}
