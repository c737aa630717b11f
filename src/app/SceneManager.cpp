/*
 * Carries out a scene switch as one unit: the kind is changed, a factory builds the scene, and
 * then either the old state is put back or the scene gets its play field and goes to the director.
 * The static getters read the same members while a new scene is still being built, so the order of
 * the updates in replace() matters. A flag cleared by a timer on the director's scheduler drops
 * requests that follow too closely.
 */
#include "app/SceneManager.h"

#include "app/GameScene.h"
#include "app/MainScene.h"
#include "app/SplashScene.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Transition.h"
#include "framework/ZFDirector.h"
#include "player/GiftManager.h"
#include "screen/GameView.h"

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() {
    // The guard timer captures this, so it must not outlive the manager. The director may already
    // be gone at shutdown and is not created anew just for this.
    if (engine::Director* director = engine::Director::getInstanceIfExists()) {
        director->getScheduler()->unschedule(kReplacingGuardKey, this);
    }
}

SceneType SceneManager::getSceneType() {
    return getInstance()->m_sceneType;
}

SceneType SceneManager::getPreviousSceneType() {
    return getInstance()->m_previousSceneType;
}

bool SceneManager::isGameScene() {
    return getSceneType() == SceneType::GAME;
}

BaseScene* SceneManager::getScene() {
    return getInstance()->m_scene;
}

CommonMenu* SceneManager::getCommonMenu() {
    BaseScene* scene = getScene();
    return scene ? scene->getCommonMenu() : nullptr;
}

GameView* SceneManager::getGameView() {
    return getInstance()->m_gameView.get();
}

bool SceneManager::replace(SceneType type) {
    return replace(type, [type] { return createScene(type); });
}

bool SceneManager::replaceGameScene(const GiftRewardItem& item) {
    return replace(SceneType::GAME, [item] { return GameScene::create(item); });
}

engine::RefPtr<BaseScene> SceneManager::createScene(SceneType type) {
    switch (type) {
    case SceneType::SPLASH:
        return SplashScene::create();
    case SceneType::MAIN:
        return MainScene::create();
    case SceneType::GAME:
        return GameScene::create(GiftRewardItem{GiftType::NONE, 0});
    default:
        return nullptr;
    }
}

bool SceneManager::replace(SceneType type, const SceneFactory& factory) {
    if (m_replacing) {
        engine::Log::info("scene manager: a switch is under way; the request is dropped");
        return false;
    }
    const SceneType before = m_sceneType;
    const SceneType beforePrevious = m_previousSceneType;
    // Kept because makeTransition() still has to ask the old splash about its logo after m_scene
    // has moved on; it does so before the director replaces that scene.
    BaseScene* const previous = m_scene;
    m_previousSceneType = m_sceneType;
    // Raised before the factory runs, so a switch requested while the new scene is being built is
    // dropped too.
    m_replacing = true;
    m_sceneType = type; // first: the play field is built by the kind

    engine::RefPtr<BaseScene> scene = factory ? factory() : nullptr;
    if (!scene) {
        engine::Log::error("scene manager: the scene of kind %d could not be made", static_cast<int>(type));
        // m_scene has not been touched yet, so these three values restore everything. A failed
        // switch from MAIN (previous SPLASH) to GAME leaves MAIN and SPLASH again, and the next
        // request is accepted at once.
        m_sceneType = before;
        m_previousSceneType = beforePrevious;
        m_replacing = false;
        return false;
    }
    m_scene = scene.get();
    // Needs both the new kind and the new m_scene, since it chooses the view by the one and
    // attaches it to the other.
    createGameView();
    // No gift flies across a switch; the new scene enables it when it is ready.
    GiftManager::setEnabled(false);
    GiftManager::removeAllGiftBox();

    engine::Director* director = engine::Director::getInstance();
    // A transition needs a scene to come from, either running or already queued; with neither, the
    // new scene is shown directly.
    const bool first = !director->getRunningScene() && !director->getNextScene();
    engine::RefPtr<engine::Scene> transition = first ? nullptr : makeTransition(before, previous);
    director->replaceScene(transition ? transition.get() : scene.get());
    zanfir::ZFDirector::getInstance()->setScreenTouchLocked(false);

    // The guard is shorter than the transitions: a request 0.15 s after the start is accepted
    // although a 0.3 s fade is still going on.
    director->getScheduler()->scheduleOnce([this](float) { m_replacing = false; }, this,
                                           kReplacingGuardDuration, kReplacingGuardKey);
    return true;
}

engine::RefPtr<engine::Scene> SceneManager::makeTransition(SceneType from, BaseScene* previous) const {
    switch (m_sceneType) {
    case SceneType::MAIN:
        // Only a splash that shows the logo gets the 1.5 s cross-fade; one with a saying fades in
        // 0.3 s, like the other ways to the title.
        if (from == SceneType::SPLASH) {
            const auto* splash = dynamic_cast<const SplashScene*>(previous);
            if (splash && splash->isLogoMode()) {
                return engine::TransitionCrossFade::create(REPLACE_DURATION_SPLASH_TO_MAIN, m_scene);
            }
        }
        return engine::TransitionFade::create(REPLACE_DURATION_MAIN, m_scene);
    case SceneType::GAME:
        return engine::TransitionFade::create(REPLACE_DURATION_GAME, m_scene);
    default:
        return nullptr;
    }
}

void SceneManager::createGameView() {
    if (m_sceneType != SceneType::MAIN && m_sceneType != SceneType::GAME) {
        return;
    }
    if (m_gameView) {
        // Taken off its parent first, because the old scene's child list would otherwise keep the
        // view alive after the reference here is dropped.
        m_gameView->removeFromParent();
        m_gameView = nullptr;
    }
    if (!m_scene) {
        engine::Log::warning("scene manager: no scene to put a game view on");
        return;
    }
    m_gameView = GameView::create(isGameScene());
    if (!m_gameView) {
        engine::Log::error("scene manager: the game view could not be made");
        return;
    }
    m_scene->addChild(m_gameView, -1);
}
