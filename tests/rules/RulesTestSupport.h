#pragma once
// Shared by the rule tests: a small configuration, a fixture that gives every test a fresh data
// folder, configuration, game manager and director, and listeners that write what they hear into
// one journal so that the order across listeners can be checked.

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonCache.h"
#include "rules/GameConfiguration.h"
#include "rules/GameListener.h"
#include "rules/GameManager.h"

#include "support/GameWorldTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace rules_test {

// Time: capacity 100, 60 at the start, 50 after a continue. Fever lasts 3 s. Levels start at
// scores 0, 50 and 100 and drain 10, 20 and 30 points per second. Score cap 200, continue at 10.
inline const char* const kConfig = R"({
  "android": {"store": "https://example.invalid/tuk"},
  "max_score": 200,
  "continue_condition": 10,
  "continuation": 30,
  "time": {"max_point": 100, "first_point": 60, "continue_point": 50,
           "increase_point_per_hit": 5, "draw_delay": 0.5},
  "fever": {"max_point": 100, "rock_point": 10, "scissors_point": 10, "paper_point": 10,
            "rock_n_roll_point": 5, "gage_duration": 2, "duration": 3, "end_delay": 0.5},
  "levels": [
    {"level": 1, "begin_range": 0, "decrease_point_per_sec": 10},
    {"level": 2, "begin_range": 50, "decrease_point_per_sec": 20},
    {"level": 3, "begin_range": 100, "decrease_point_per_sec": 30}
  ]
})";

using Journal = std::vector<std::string>;

// Writes "<name>:<event>" for every handler into a journal shared by several listeners.
class RecordingListener : public GameListener {
public:
    RecordingListener(std::string name, Journal& journal) : m_name(std::move(name)), m_journal(journal) {}

    void onGameStart() override { note("start"); }
    void onGameRestart() override { note("restart"); }
    void onGamePause() override { note("pause"); }
    void onGameResume() override { note("resume"); }
    void onPreGameOver() override { note("preGameOver"); }
    void onContinue() override { note("continue"); }
    void onGameOver() override { note("gameOver"); }
    void onGameEnd() override { note("end"); }
    void onBoostStart() override { note("boostStart"); }
    void onBoostEnd() override { note("boostEnd"); }
    void onStartTimer() override { note("startTimer"); }
    void onLevelChanged(LevelInfo level) override { note("level" + std::to_string(level.level)); }
    void onDrawBlock() override { note("draw"); }
    void onGameModeChanged(GameMode mode) override { note(mode == FEVER ? "fever" : "normal"); }
    void onPreFeverModeEnd() override { note("preFeverEnd"); }
    void onLastFeverBlockHit() override { note("lastFeverBlock"); }

private:
    void note(const std::string& event) { m_journal.push_back(m_name + ":" + event); }

    std::string m_name;
    Journal& m_journal;
};

// A fresh world per test: stored settings in a temporary folder, the test configuration parsed,
// an initialised game manager and a director with a running scene, with the game's art.
class RulesTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        ASSERT_TRUE(GameConfiguration::getInstance()->parse(kConfig));
        manager()->init();
        m_scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(m_scene);
        engine::Director::getInstance()->stepFrame(); // installs the scene: its nodes run
    }

    // From here on pictures and skeletons are looked for in an empty folder.
    void hideArt() {
        engine::FileUtils::getInstance()->setAssetsRoot(m_dir + "/no-assets");
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::SkeletonCache::getInstance()->removeAll();
    }

    static GameManager* manager() { return GameManager::getInstance(); }
    // "<name>:<event>" for every name, in the given order.
    static Journal each(const std::vector<std::string>& names, const std::string& event) {
        Journal out;
        for (const auto& name : names) {
            out.push_back(name + ":" + event);
        }
        return out;
    }
};

} // namespace rules_test
