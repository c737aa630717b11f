#pragma once
// Shared by the screen tests: a fresh world per test (stored settings in a temporary folder,
// the game's art, a director running an empty scene on a phone- or pad-shaped window) and
// touches injected through the director's input queue, as a backend would deliver them.

#include "app/SceneManager.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonCache.h"
#include "rules/GameConfiguration.h"
#include "rules/GameManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace screen_test {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tuk-screen-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        engine::FileUtils::getInstance()->setWritablePath(m_dir + "/data");
        engine::FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
    }

    void TearDown() override {
        m_scene = nullptr;
        // Ends the scene first, so that its nodes leave the game manager while it exists.
        engine::Director::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::SkeletonCache::destroyInstance();
        SceneManager::destroyInstance();
        GameManager::destroyInstance();
        GameConfiguration::destroyInstance();
        engine::Settings::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // A 720 x 1280 (phone) or 960 x 1280 (pad) design area on a window of the same shape, and a
    // running empty scene.
    void startScene(bool pad) {
        engine::Director* director = engine::Director::getInstance();
        const engine::Size size = pad ? engine::Size(960.f, 1280.f) : engine::Size(720.f, 1280.f);
        director->setDesignResolutionSize(size.width, size.height);
        director->setFrameSize(size);
        m_scene = engine::Scene::create();
        director->runWithScene(m_scene);
        stepFrames(1); // installs the scene: its nodes run
    }

    static void stepFrames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Director::getInstance()->stepFrame();
        }
    }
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
    static float winWidth() { return engine::Director::getInstance()->getVisibleSize().width; }
    static float winHeight() { return engine::Director::getInstance()->getVisibleSize().height; }

    std::string m_dir;
    engine::RefPtr<engine::Scene> m_scene;
};

} // namespace screen_test
