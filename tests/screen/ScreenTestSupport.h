#pragma once
// Shared by the screen tests: the game's headless world (support/GameWorldTest.h) with a
// director running an empty scene on a phone- or pad-shaped window.

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

#include "support/GameWorldTest.h"

#include <gtest/gtest.h>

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

    static float winWidth() { return engine::Director::getInstance()->getVisibleSize().width; }
    static float winHeight() { return engine::Director::getInstance()->getVisibleSize().height; }
};

} // namespace screen_test
