#pragma once
// The one way the game changes scenes. replace() makes the new scene with a factory, gives a
// main or game scene a fresh play field (the game view) behind everything else, and hands it to
// the director with the transition its kind asks for. From the start of a switch until 0.1 s
// after it, further requests are dropped, so a double tap cannot start two switches.
// It also answers which kind of scene is showing and which play field belongs to it.
//
// A lazily created singleton. The current scene is owned by the director; the game view is
// retained here until the next view replaces it or the manager is destroyed.

#include "app/BaseScene.h"
#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"
#include "rules/GiftRewardItem.h"

#include <functional>

class CommonMenu;
class GameView;

enum class SceneType : int {
    NONE = 0, // no scene shown yet, or a developer scene
    SPLASH = 1,
    MAIN = 2,
    GAME = 3,
};

class SceneManager : public engine::Ref, public engine::Singleton<SceneManager> {
    friend class engine::Singleton<SceneManager>;

public:
    using SceneFactory = std::function<engine::RefPtr<BaseScene>()>;

    static constexpr float REPLACE_DURATION_GAME = 0.3f;
    static constexpr float REPLACE_DURATION_MAIN = 0.3f;
    static constexpr float REPLACE_DURATION_SPLASH_TO_MAIN = 1.5f;
    // Requests are dropped for this long after a switch starts.
    static constexpr float kReplacingGuardDuration = 0.1f;
    static constexpr const char* kReplacingGuardKey = "SCENE_ON_ENTER";

    static SceneType getSceneType();
    static SceneType getPreviousSceneType();
    static bool isGameScene();
    // The scene being switched to or shown; null before the first one.
    static BaseScene* getScene();
    // The play field of the current main or game scene; null while there is none.
    static GameView* getGameView();

    // Switches to a scene of `type` made by the default factory, createScene(type).
    bool replace(SceneType type);
    // The switch: dropped (false) while a switch is under way. Otherwise the kind changes, the
    // factory makes the scene, a main or game scene gets a fresh game view, and the director
    // shows the scene with the transition of its kind (at once when it is the first scene).
    // A factory that yields nothing abandons the switch (logged, false) and leaves the current
    // scene and kind as they were.
    bool replace(SceneType type, const SceneFactory& factory);
    // Switches to a run that starts with `item` (a copy is kept for the factory).
    bool replaceGameScene(const GiftRewardItem& item);
    // The common menu of the current scene; null when it has none.
    static CommonMenu* getCommonMenu();
    // Whether a switch started less than 0.1 s ago.
    bool isReplacing() const { return m_replacing; }

    // The game's scene of each kind, initialised; nothing for a kind without a scene or when the
    // scene cannot be made.
    static engine::RefPtr<BaseScene> createScene(SceneType type);
    // On a main or game scene only: the previous play field leaves its parent and is released,
    // and a fresh one is made, kept and added to the current scene at local z-order -1.
    void createGameView();
    // Scenes and popups ask this first and treat true as already handled; it takes no key.
    bool onBackKeyReleased() const { return false; }

    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

private:
    SceneManager();
    ~SceneManager() override;

    // The transition for a switch from `from` to the current kind; null to show the scene at once.
    engine::RefPtr<engine::Scene> makeTransition(SceneType from, BaseScene* previous) const;

    SceneType m_sceneType = SceneType::NONE;
    SceneType m_previousSceneType = SceneType::NONE;
    BaseScene* m_scene = nullptr;
    engine::RefPtr<GameView> m_gameView;
    bool m_replacing = false;
};
