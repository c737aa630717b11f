#include "app/SceneManager.h"

namespace {
engine::RefPtr<SceneManager> g_sceneManager;
} // namespace

SceneManager* SceneManager::getInstance() {
    if (!g_sceneManager) {
        g_sceneManager = engine::RefPtr<SceneManager>(new SceneManager());
    }
    return g_sceneManager.get();
}

void SceneManager::destroyInstance() {
    g_sceneManager.reset();
}

SceneType SceneManager::getSceneType() {
    return getInstance()->m_sceneType;
}

void SceneManager::setSceneType(SceneType type) {
    getInstance()->m_sceneType = type;
}

bool SceneManager::isGameScene() {
    return getSceneType() == SceneType::GAME;
}

engine::Node* SceneManager::getGameView() {
    return getInstance()->m_gameView.get();
}
