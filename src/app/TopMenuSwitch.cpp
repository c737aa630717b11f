#include "app/TopMenuSwitch.h"

#include "app/SceneManager.h"
#include "engine/scene/Scene.h"

TopMenuSwitch* TopMenuSwitch::find(const engine::Node* node) {
    engine::Scene* scene = node ? node->getScene() : nullptr;
    if (!scene) {
        scene = SceneManager::getScene();
    }
    return dynamic_cast<TopMenuSwitch*>(scene);
}
