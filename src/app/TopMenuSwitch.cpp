/*
 * Finds the menu switch for a node's scene, asking the scene itself first and then the common menu
 * of a BaseScene.
 */
#include "app/TopMenuSwitch.h"

#include "app/BaseScene.h"
#include "app/CommonMenu.h"
#include "app/SceneManager.h"
#include "engine/scene/Scene.h"

TopMenuSwitch* TopMenuSwitch::find(const engine::Node* node) {
    engine::Scene* scene = node ? node->getScene() : nullptr;
    // A null node, or one outside a scene, means the current scene.
    if (!scene) {
        scene = SceneManager::getScene();
    }
    if (auto* direct = dynamic_cast<TopMenuSwitch*>(scene)) {
        return direct;
    }
    auto* base = dynamic_cast<BaseScene*>(scene);
    return base ? base->getCommonMenu() : nullptr;
}
