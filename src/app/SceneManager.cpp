#include "app/SceneManager.h"

#include "engine/base/Log.h"
#include "screen/GameView.h"

SceneType SceneManager::getSceneType() {
    return getInstance()->m_sceneType;
}

void SceneManager::setSceneType(SceneType type) {
    getInstance()->m_sceneType = type;
}

bool SceneManager::isGameScene() {
    return getSceneType() == SceneType::GAME;
}

SceneManager::~SceneManager() = default;

GameView* SceneManager::getGameView() {
    return getInstance()->m_gameView.get();
}

engine::Scene* SceneManager::getScene() {
    return getInstance()->m_scene;
}

void SceneManager::setScene(engine::Scene* scene) {
    getInstance()->m_scene = scene;
}

void SceneManager::createGameView() {
    if (m_sceneType != SceneType::MAIN && m_sceneType != SceneType::GAME) {
        return;
    }
    if (m_gameView) {
        m_gameView->removeFromParent();
        m_gameView = nullptr;
    }
    if (!m_scene) {
        engine::Log::warning("scene manager: no scene to put a game view on");
        return;
    }
    m_gameView = GameView::create();
    if (!m_gameView) {
        engine::Log::error("scene manager: the game view could not be made");
        return;
    }
    m_scene->addChild(m_gameView, -1);
}
