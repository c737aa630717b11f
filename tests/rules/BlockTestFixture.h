#pragma once
// The common ground of the column and fighter tests: a running scene on a fresh director, the
// fixture assets of data/column, a seeded shared random generator, stored settings in a
// temporary folder, a configuration with one level, and a sound device that records what
// plays. Every singleton is ended again after each test (the application's shutdown).

#include "app/AppDelegate.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonCache.h"
#include "framework/ZFAudioEngine.h"
#include "player/CharacterManager.h"
#include "rules/GameConfiguration.h"
#include "rules/GameListener.h"
#include "rules/GameManager.h"

#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace column_test {

// Accepts any bytes as a sound of a fixed length and remembers every file started, in order.
class RecordingAudioDevice : public engine::AudioDevice {
public:
    explicit RecordingAudioDevice(std::vector<std::string>* played) : m_played(played) {}
    const char* getName() const override { return "recording"; }
    bool open(std::string&) override { return true; }
    void close() override {}
    bool load(const std::string& file, const std::vector<std::uint8_t>&) override {
        m_loaded.push_back(file);
        return true;
    }
    bool isLoaded(const std::string& file) const override {
        return std::find(m_loaded.begin(), m_loaded.end(), file) != m_loaded.end();
    }
    double getDuration(const std::string&) const override { return 0.1; }
    bool start(int, const std::string& file, bool, float) override {
        m_played->push_back(file);
        return true;
    }
    void pause(int) override {}
    void resume(int) override {}
    void stop(int) override {}
    void setVolume(int, float) override {}
    void advance(float) override {}
    void collectFinished(std::vector<int>&) override {}

private:
    std::vector<std::string>* m_played;
    std::vector<std::string> m_loaded;
};

// Counts the events the column and the fighter send to the game manager.
struct EventCounter : GameListener {
    int lastFeverBlockHits = 0;
    std::vector<GameMode> modes;
    void onLastFeverBlockHit() override { ++lastFeverBlockHits; }
    void onGameModeChanged(GameMode mode) override { modes.push_back(mode); }
};

class ColumnFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        m_data = std::make_unique<tuk_test::TempDataDir>("tuk-column");
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetsRoot(std::string(TUK_TEST_DATA_DIR) + "/column");
        files->setWritablePath(m_data->path());
        engine::Random::getInstance()->seed(20240601);
        engine::AudioEngine::getInstance()->setDevice(std::make_unique<RecordingAudioDevice>(&m_played));
        // Recorded sounds never end.
        engine::AudioEngine::getInstance()->setMaxInstances(1000);

        GameConfiguration* config = GameConfiguration::getInstance();
        FeverInfo fever;
        fever.maxPoint = 10.7f;
        fever.points = {{ROCK, 1.f}, {SCISSORS, 1.f}, {PAPER, 2.f}, {ROCK_N_ROLL, 5.f}};
        fever.gageDuration = 2.f;
        fever.duration = 3.f;
        config->setFeverInfo(fever);
        setLevel(0, 1.f, 2.f);

        m_scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(m_scene);
        stepFrames(1);
        GameManager::getInstance()->addListener(&m_events);
    }

    void TearDown() override {
        GameManager::getInstance()->removeListener(&m_events);
        m_scene = nullptr;
        AppDelegate::destroySingletons();
        m_data.reset();
    }

    // Makes the configuration's only level (and the game manager's current one) this row.
    void setLevel(int continuation, float feverGageRate, float gageDuration) {
        LevelInfo level;
        level.level = 1;
        level.beginRange = 0;
        level.decreasePointPerSec = 1.f;
        level.feverGageRate = feverGageRate;
        level.gageDuration = gageDuration;
        level.continuation = continuation;
        GameConfiguration::getInstance()->setLevelInfos({level});
        GameManager::getInstance()->setLevelInfo(level);
    }

    static void stepFrames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Director::getInstance()->stepFrame();
        }
    }

    // A character of the fixture package: 80 x 100 (c1) or 70 x 90 (c2) points, two idle frames
    // and three attack frames, its fever gauge 10 points right of and 20 above its centre.
    static Character fighter(const std::string& id = "c1") {
        Character c;
        c.packId = "p1";
        c.charId = id;
        c.name = id;
        const std::string root = "character/p1/" + id;
        c.idleAnims = {root + "_idle_01.png", root + "_idle_02.png"};
        c.attackAnims = {root + "_attack_01.png", root + "_attack_02.png", root + "_attack_03.png"};
        c.feverGagePos = engine::Vec2(10.f, 20.f);
        return c;
    }

    engine::Scene* scene() const { return m_scene.get(); }
    float winWidth() const { return engine::Director::getInstance()->getVisibleSize().width; }

    std::vector<std::string> m_played;
    EventCounter m_events;

private:
    std::unique_ptr<tuk_test::TempDataDir> m_data;
    engine::RefPtr<engine::Scene> m_scene;
};

} // namespace column_test
