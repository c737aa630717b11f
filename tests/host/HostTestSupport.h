#pragma once
// Shared pieces of the desktop host tests: the framework fixture (data folder, fixed clock,
// singleton teardown) with a running scene that counts the touches and keys it gets, the
// game's assets, the host worker, and helpers that let host callbacks arrive (wait for the
// worker, then step a frame) and press nodes where they are drawn.

#include "framework/FrameworkFixture.h"

#include "host/HostWorker.h"

#include "plugins/AdsHelper.h"
#include "plugins/ConsentManager.h"
#include "plugins/FirebaseManager.h"
#include "plugins/PluginPlay.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/JavaCalls.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace tuk_test {

class HostFixture : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        engine::FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        if (auto bg = engine::Sprite::create("images/game/TUK_bg.png")) {
            bg->setPosition(360.f, 640.f);
            scene->addChild(bg);
        }
        auto touches = engine::TouchListener::create();
        touches->onTouchBegan = [this](engine::Touch*) {
            ++sceneTouches;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
        auto keys = engine::KeyboardListener::create();
        keys->onKeyPressed = [this](engine::KeyCode) { ++sceneKeys; };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
        director->runWithScene(scene);
        director->stepFrame();
    }
    void TearDown() override {
        worker.stop();
        zanfir::AdsHelper::destroyInstance();
        zanfir::ConsentManager::destroyInstance();
        zanfir::FirebaseManager::destroyInstance();
        zanfir::PluginPlay::destroyInstance();
        engine::JavaCalls::clear();
        scene = nullptr;
        FrameworkFixture::TearDown();
        engine::TextureCache::destroyInstance();
    }

    // One frame, after which what the host reported in it has reached the game: the worker
    // has run it and a second frame has delivered what it posted to the main thread.
    void deliver() {
        director->stepFrame();
        worker.waitUntilIdle();
        director->stepFrame();
    }
    // Frames for `seconds` of game time, delivering host reports after each.
    void play(float seconds) {
        const int frames = static_cast<int>(seconds * 60.f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            worker.waitUntilIdle();
            director->stepFrame();
        }
        deliver();
    }
    // A finger down and up on the centre of `node` as drawn.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect box = node->getBoundingBoxInWorld();
        tapAt(engine::Vec2(box.getMidX(), box.getMidY()));
    }
    void tapAt(engine::Vec2 point) {
        director->queueInput([point](engine::EventDispatcher& d) {
            d.touchBegan(7, point);
            d.touchEnded(7, point);
        });
        deliver();
    }
    void pressBack() {
        director->queueInput([](engine::EventDispatcher& d) { d.keyPressed(engine::KeyCode::Back); });
        deliver();
    }

    host::HostWorker worker;
    engine::Director* director = nullptr;
    engine::RefPtr<engine::Scene> scene;
    int sceneTouches = 0;
    int sceneKeys = 0;
};

} // namespace tuk_test
