#pragma once
// The ground of the scenarios that play the game from launch: the real application delegate
// on the shipped, protected data and the game's art, headless on a phone- (or pad-) shaped
// window, with a fixed wall clock (so the splash's 30 minutes and the local day are the test's
// to set) and stored settings in a temporary folder that survives a relaunch within the test.
// Presses are touches queued at the buttons' places on screen, as a backend delivers them.

#include "app/AppDelegate.h"
#include "app/BottomMenu.h"
#include "app/CommonMenu.h"
#include "app/GameScene.h"
#include "app/MainScene.h"
#include "app/PopupManager.h"
#include "app/SceneManager.h"
#include "app/SplashScene.h"
#include "app/TopMenu.h"
#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FixedClockSource.h"
#include "engine/platform/Random.h"
#include "host/AssetKey.h"
#include "host/Security.h"
#include "rules/GameManager.h"
#include "rules/TUKBlockLayer.h"
#include "rules/TUKRule.h"
#include "screen/GameView.h"
#include "screen/TUKButtonLayer.h"

#include "support/GameWorldTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace flow {

constexpr std::uint64_t kSeed = 20241224;

class GameFlow : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        m_clock->setLocalTime(2024, 3, 5, 14, 7, 9);
    }
    void TearDown() override {
        m_app.reset(); // the delegate ends every singleton, the scenes first
        GameWorldTest::TearDown();
    }

    // What the program's entry sets up, then the delegate's launch and the frame that shows
    // the first scene.
    void launch(bool pad = false, AppDelegate::Launch launch = {}) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetsRoot(TUK_ASSETS_DIR);
        files->setSearchPaths({TUK_PROTECTED_ASSETS_DIR});
        files->setWritablePath(m_dir + "/data");
        engine::Random::getInstance()->seed(kSeed);
        ASSERT_TRUE(host::registerSecurity());
        engine::Director::getInstance()->setFrameSize(pad ? engine::Size(960.f, 1280.f)
                                                          : engine::Size(720.f, 1280.f));
        launch.assetKey = host::assetKey();
        m_app = std::make_unique<AppDelegate>(launch);
        ASSERT_TRUE(m_app->applicationDidFinishLaunching());
        stepFrames(1);
    }
    // The program quits (every singleton ends; the stored settings stay on disk) and starts again.
    void relaunch(bool pad = false) {
        m_app.reset();
        launch(pad);
    }

    static SceneType kind() { return SceneManager::getInstance()->getSceneType(); }
    template <class T> static T* sceneAs() { return dynamic_cast<T*>(SceneManager::getScene()); }
    static GameManager* game() { return GameManager::getInstance(); }
    static GameView* view() { return SceneManager::getGameView(); }
    static CommonMenu* menu() { return SceneManager::getCommonMenu(); }
    // The current scene is of `type`, fully in (its transition over) and switches are open again.
    static bool isShown(SceneType type) {
        BaseScene* scene = SceneManager::getScene();
        return kind() == type && scene && engine::Director::getInstance()->getRunningScene() == scene &&
               !SceneManager::getInstance()->isReplacing();
    }
    // Steps until a scene of `type` is shown; false after `seconds` of game time.
    static bool waitFor(SceneType type, float seconds = 10.f) {
        for (int i = 0; i < framesFor(seconds); ++i) {
            if (isShown(type)) {
                return true;
            }
            stepFrames(1);
        }
        return isShown(type);
    }
    // A finger down and up on `node`, queued for the next frame, which is stepped.
    static void press(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
        engine::Director::getInstance()->queueInput([at](engine::EventDispatcher& d) {
            d.touchBegan(7, at);
            d.touchEnded(7, at);
        });
        stepFrames(1);
    }
    static zanfir::ZFButton* startButton() { return menu()->getBottomMenu()->getButton(BottomMenu::START); }
    // The title's START, then the run's fade-in: the run has started when this returns.
    static void startRunFromTitle() {
        ASSERT_TRUE(waitFor(SceneType::MAIN));
        press(startButton());
        ASSERT_TRUE(waitFor(SceneType::GAME, 2.f));
        ASSERT_TRUE(view() && view()->getButtonLayer());
    }
    // The sign button that loses against the lowest block (the fever buttons never lose).
    static TUKButton* losingButton() {
        const TUKType block = view()->getBlockLayer()->getFirstBlock()->getType();
        const auto& buttons = view()->getButtonLayer()->getButtons();
        for (int i = 0; i < 3; ++i) {
            if (TUKRule::showdown(buttons[i]->getType(), block) == LOSE) {
                return buttons[i].get();
            }
        }
        return nullptr;
    }
    static TUKButton* winningButton() {
        const TUKType block = view()->getBlockLayer()->getFirstBlock()->getType();
        const auto& buttons = view()->getButtonLayer()->getButtons();
        if (block == ROCK_N_ROLL) {
            return buttons[3].get();
        }
        for (int i = 0; i < 3; ++i) {
            if (TUKRule::showdown(buttons[i]->getType(), block) == WIN) {
                return buttons[i].get();
            }
        }
        return nullptr;
    }

    engine::FixedClockSource& clock() { return *m_clock; }

    std::unique_ptr<AppDelegate> m_app;

private:
    std::shared_ptr<engine::FixedClockSource> m_clock =
        std::make_shared<engine::FixedClockSource>(0, 9 * 3600);
    engine::Clock::ScopedSource m_clockScope{m_clock};
};

} // namespace flow
