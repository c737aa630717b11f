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

#include "support/GameWorldTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace screen_test {

class ScreenTest : public GameWorldTest {
protected:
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

};

} // namespace screen_test
