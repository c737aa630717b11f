#pragma once
// The base of the game's tests: a temporary folder for stored settings, the game's art as the
// assets, and, after each test, every singleton a game test may create ended in a safe order
// (the scene first, so its nodes leave the game manager while it still exists).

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

class GameWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tuk-game-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        engine::FileUtils::getInstance()->setWritablePath(m_dir + "/data");
        engine::FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
    }

    void TearDown() override {
        m_scene = nullptr;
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

    static void stepFrames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Director::getInstance()->stepFrame();
        }
    }

    std::string m_dir;
    engine::RefPtr<engine::Scene> m_scene;
};
