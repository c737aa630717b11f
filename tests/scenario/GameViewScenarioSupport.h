#pragma once
// The ground of the run scenarios: the program's own launch (the developer run on the shipped,
// protected configuration and the game's art), headless on a 720 x 1280 window, a seeded shared
// generator and stored settings in a temporary folder. Presses are touches injected at the
// buttons' places on screen through the director's input queue, as a backend delivers them.

#include "app/AppDelegate.h"
#include "app/SceneManager.h"
#include "app/dev/DevRunScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaCalls.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonCache.h"
#include "host/AssetKey.h"
#include "host/Security.h"
#include "rules/GameManager.h"
#include "rules/TUKBlockLayer.h"
#include "rules/TUKRule.h"
#include "rules/TimeBar.h"
#include "screen/GameView.h"
#include "screen/TUKButtonLayer.h"

#include "support/GameWorldTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace scenario {

constexpr std::uint64_t kSeed = 20240611;

class RunScenario : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        prepareProcess();
    }

    // What the program's entry sets up before the delegate launches.
    void prepareProcess() {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetsRoot(TUK_ASSETS_DIR);
        files->setSearchPaths({TUK_PROTECTED_ASSETS_DIR});
        files->setWritablePath(m_dir + "/data");
        engine::Random::getInstance()->seed(kSeed);
        ASSERT_TRUE(host::registerSecurity());
    }
    // The program quits (every singleton ends; the stored settings stay on disk) and starts again
    // with a run.
    void restartRun(int boost = 0) {
        m_app.reset();
        prepareProcess();
        startRun(boost);
    }

    void TearDown() override {
        m_app.reset(); // the delegate ends every singleton, the scenes first
        GameWorldTest::TearDown();
    }

    // Launches the program's run (with a boost gift of `boost` points when above 0) and steps
    // the frame that shows it: the run has started when this returns.
    void startRun(int boost = 0, std::optional<Bot::Options> bot = {}) {
        AppDelegate::Launch launch;
        launch.start = AppDelegate::Launch::Start::DevRun;
        launch.assetKey = host::assetKey();
        launch.boost = boost;
        launch.bot = bot;
        m_app = std::make_unique<AppDelegate>(launch);
        engine::Director::getInstance()->setFrameSize(engine::Size(720.f, 1280.f));
        ASSERT_TRUE(m_app->applicationDidFinishLaunching());
        stepFrames(1);
        ASSERT_NE(run(), nullptr);
        ASSERT_NE(view(), nullptr);
    }

    static DevRunScene* run() { return dynamic_cast<DevRunScene*>(SceneManager::getScene()); }
    static GameView* view() { return SceneManager::getGameView(); }
    static GameManager* game() { return GameManager::getInstance(); }
    static TUKButtonLayer* buttons() { return view()->getButtonLayer(); }
    static TUKBlockLayer* column() { return view()->getBlockLayer(); }
    static TimeBar* gauge() { return view()->getTimeBar(); }
    static TUKType firstSign() { return column()->getFirstBlock()->getType(); }

    // The button of a sign (ROCK, PAPER, SCISSORS) or, for ROCK_N_ROLL, the fever button of
    // that side (0 left, 1 right).
    static TUKButton* button(TUKType type, int feverSide = 0) {
        const auto& all = buttons()->getButtons();
        switch (type) {
        case ROCK:
            return all[0].get();
        case PAPER:
            return all[1].get();
        case SCISSORS:
            return all[2].get();
        default:
            return all[3 + feverSide].get();
        }
    }
    // Where a finger presses that button: the centre of its box on screen.
    static engine::Vec2 placeOf(const TUKButton* b) {
        const engine::Rect box = b->getBoundingBoxInWorld();
        return {box.getMidX(), box.getMidY()};
    }

    // A finger down on the button and up again, queued for the next frame, which is stepped.
    static void press(const TUKButton* b) {
        const engine::Vec2 at = placeOf(b);
        engine::Director::getInstance()->queueInput([at](engine::EventDispatcher& d) {
            d.touchBegan(7, at);
            d.touchEnded(7, at);
        });
        stepFrames(1);
    }
    // The sign that wins against, draws with or loses to the lowest block.
    static TUKType signFor(TUKResult result) {
        for (TUKType sign : {ROCK, PAPER, SCISSORS}) {
            if (TUKRule::showdown(sign, firstSign()) == result) {
                return sign;
            }
        }
        return TUK_NONE;
    }
    // One winning press on whichever set is shown.
    static void pressToWin() {
        if (firstSign() == ROCK_N_ROLL) {
            press(button(ROCK_N_ROLL, 1));
        } else {
            press(button(signFor(WIN)));
        }
    }

    std::unique_ptr<AppDelegate> m_app;
};

} // namespace scenario
