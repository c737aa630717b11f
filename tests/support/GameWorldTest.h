#pragma once
// The base of the game's tests: a headless world per test. Stored settings live in a temporary
// folder, the game's art is the assets, and afterwards every singleton is ended by the
// application's own shutdown (the director first, so the scenes' nodes leave the managers while
// those exist). Frames are stepped by hand; touches and keys go through the director's input
// queue, as a backend delivers them.

#include "app/AppDelegate.h"
#include "app/SceneManager.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonCache.h"
#include "rules/GameConfiguration.h"
#include "rules/GameManager.h"

#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class GameWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_data = std::make_unique<tuk_test::TempDataDir>("tuk-game");
        m_dir = m_data->path();
        engine::FileUtils::getInstance()->setWritablePath(m_dir + "/data");
        engine::FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
    }

    void TearDown() override {
        m_scene = nullptr;
        AppDelegate::destroySingletons();
        m_data.reset();
    }

    static void stepFrames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Director::getInstance()->stepFrame();
        }
    }
    // Whole 1/60 s frames in `seconds`.
    static int framesFor(float seconds) { return static_cast<int>(seconds * 60.f + 0.5f); }

    // Queued for the next frame, like a backend's input.
    static void touchDown(int id, engine::Vec2 at) {
        engine::Director::getInstance()->queueInput(
            [id, at](engine::EventDispatcher& d) { d.touchBegan(id, at); });
    }
    static void touchMove(int id, engine::Vec2 to) {
        engine::Director::getInstance()->queueInput(
            [id, to](engine::EventDispatcher& d) { d.touchMoved(id, to); });
    }
    static void touchUp(int id, engine::Vec2 at) {
        engine::Director::getInstance()->queueInput(
            [id, at](engine::EventDispatcher& d) { d.touchEnded(id, at); });
    }
    // A whole tap: down in one frame, up in the next.
    static void tap(engine::Vec2 at) {
        touchDown(1, at);
        stepFrames(1);
        touchUp(1, at);
        stepFrames(1);
    }
    // A key pressed and released in the next frame, which is stepped.
    static void pressKey(engine::KeyCode key) {
        engine::Director::getInstance()->queueInput([key](engine::EventDispatcher& d) {
            d.keyPressed(key);
            d.keyReleased(key);
        });
        stepFrames(1);
    }

    std::string m_dir;
    engine::RefPtr<engine::Scene> m_scene;

private:
    std::unique_ptr<tuk_test::TempDataDir> m_data;
};
