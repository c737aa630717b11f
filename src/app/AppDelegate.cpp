#include "app/AppDelegate.h"

#include "app/SceneManager.h"
#include "engine/core/Director.h"
#include "engine/core/EngineSingletons.h"
#include "framework/ZFDirector.h"
#include "player/CharacterManager.h"
#include "rules/GameConfiguration.h"
#include "rules/GameManager.h"

void AppDelegate::destroySingletons() {
    engine::Director::destroyInstance();
    CharacterManager::destroyInstance();
    GameManager::destroyInstance();
    GameConfiguration::destroyInstance();
    SceneManager::destroyInstance();
    zanfir::ZFDirector::end();
    engine::EngineSingletons::destroyAll();
}
