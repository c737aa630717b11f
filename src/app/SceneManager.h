#pragma once
// Keeps track of which of the game's scenes is showing and of the game view (the play field)
// that belongs to it. The scene kind decides what is built: the play field gets its buttons,
// gauge and labels only on the game scene.
// A lazily created singleton; destroyInstance() deletes it and releases the game view.

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

class GameView;

enum class SceneType : int {
    NONE = 0, // no scene shown yet
    SPLASH = 1,
    MAIN = 2,
    GAME = 3,
};

class SceneManager : public engine::Ref {
public:
    static SceneManager* getInstance();
    static void destroyInstance();

    static SceneType getSceneType();
    static void setSceneType(SceneType type);
    static bool isGameScene();
    // The play field of the current main or game scene; null while there is none.
    static GameView* getGameView();
    // The scene being switched to or shown (owned by the director); null before the first one.
    static engine::Scene* getScene();
    static void setScene(engine::Scene* scene);
    // On a main or game scene only: the previous play field leaves its parent and is released,
    // and a fresh one is made, kept and added to the current scene behind everything else.
    // Nothing happens for other scene kinds or without a current scene.
    void createGameView();
    // Scenes and popups ask this first and treat true as already handled; it takes no key.
    bool onBackKeyReleased() const { return false; }

    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

private:
    SceneManager() = default;
    ~SceneManager() override;

    SceneType m_sceneType = SceneType::NONE;
    engine::Scene* m_scene = nullptr;
    // Retained until the next scene's view replaces it.
    engine::RefPtr<GameView> m_gameView;
};
