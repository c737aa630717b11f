#include "app/AppDelegate.h"

#include "app/PopupManager.h"
#include "app/SceneManager.h"
#include "engine/core/Director.h"
#include "engine/core/EngineSingletons.h"
#include "framework/ZFDirector.h"
#include "player/CharacterManager.h"
#include "player/PatchManager.h"
#include "player/User.h"
#include "plugins/AdsHelper.h"
#include "plugins/FirebaseManager.h"
#include "plugins/PluginManager.h"
#include "rules/GameConfiguration.h"
#include "rules/GameManager.h"

void AppDelegate::destroySingletons(bool keepEngineCaches) {
    engine::Director::destroyInstance();
    // After the scenes, whose popups unregister on their way out.
    PopupManager::destroyInstance();
    // The plugins after the scenes, whose nodes may still remove their ad listeners on the way out.
    zanfir::AdsHelper::destroyInstance();
    zanfir::PluginManager::destroyInstance();
    zanfir::FirebaseManager::destroyInstance();
    CharacterManager::destroyInstance();
    GameManager::destroyInstance();
    GameConfiguration::destroyInstance();
    User::destroyInstance();
    PatchManager::destroyInstance();
    SceneManager::destroyInstance();
    zanfir::ZFDirector::end();
    engine::EngineSingletons::destroyAll(keepEngineCaches);
}
