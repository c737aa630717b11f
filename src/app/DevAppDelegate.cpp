/*
 * Starts the engine on a 720 by 1280 design size at 60 frames a second with the test scene,
 * reports failure if that scene cannot be made, and stops drawing while in the background.
 */
#include "app/DevAppDelegate.h"

#include "app/DevTestScene.h"
#include "engine/core/Director.h"

bool DevAppDelegate::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    director->setDesignResolutionSize(720.f, 1280.f);
    director->setAnimationInterval(1.f / 60.f);
    auto scene = DevTestScene::create();
    if (!scene) {
        return false;
    }
    director->runWithScene(scene);
    return true;
}

void DevAppDelegate::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void DevAppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }
