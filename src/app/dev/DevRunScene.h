#pragma once
// The developer run (`tuk --dev-run`): a scene that hosts the play field the way the game scene
// does, for tuning and inspecting a run without the title screen. It is a scene of kind GAME
// with a fresh game view behind everything, starts the game manager with or without a boost
// item, begins the run when its fade-in ends, swallows touches while the run is paused or lost,
// and ends the run 1 s after the loss (it offers no continue). Keys press the sign buttons
// through the same touch a finger makes (Left/A rock, Down/S paper, Right/D scissors; Left/A
// and Right/D the fever buttons); the back key pauses and resumes the run (it never quits). After a run, a
// tap, Space or Enter plays again; once the run is over, keys press no sign button. A bot may play instead of
// the person.
//
// The scene is the game manager's first listener while it is in the running scene.

#include "app/BaseScene.h"
#include "app/dev/Bot.h"
#include "app/dev/RunSummary.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/ui/Widget.h"
#include "rules/GameManager.h"
#include "rules/GiftRewardItem.h"

#include <functional>
#include <optional>
#include <string>

class GameView;
class GameManager;
class TUKButton;

class DevRunScene : public BaseScene, public GameManagerListener {
public:
    struct Options {
        GiftRewardItem item;
        std::optional<Bot::Options> bot;
        // Called when a run is over, with its summary.
        std::function<void(const RunSummary&)> onRunOver;
        // After a run: play again on a tap, Space or Enter (a bot plays again by itself).
        bool playAgain = true;
    };

    static constexpr const char* kGameOverDelayKey = "SCHEDULER_GAME_OVER_DELAY";
    static constexpr const char* kPlayAgainKey = "SCHEDULER_PLAY_AGAIN";
    static constexpr float kGameOverDelay = 1.f;
    static constexpr float kBotPlayAgainDelay = 2.f;
    static constexpr int kTouchBlockerZOrder = 1000;

    // Switches to a run scene through the scene manager (a scene of kind GAME, so it gets the
    // full play field): at once as the first scene, else with the game scene's fade. False
    // (logged) when the switch is refused or the scene or its play field cannot be made.
    [[nodiscard]] static bool start(const Options& options);

    static engine::RefPtr<DevRunScene> create(const Options& options);
    DevRunScene();
    using BaseScene::init;
    bool init(const Options& options);
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    // Pauses or resumes a run in play.
    bool onBackKeyReleased() override;

    GameView* getGameView() const { return m_gameView.get(); }
    Bot* getBot() const { return m_bot.get(); }
    engine::Widget* getTouchBlocker() const { return m_touchBlocker.get(); }
    // The run so far (finished once it is over).
    RunSummary getSummary() const;

    // The button a key stands for in the set on show; null for a key that presses none.
    TUKButton* getButtonForKey(engine::KeyCode key) const;
    // The app goes to the background / comes back: a run in play pauses and resumes.
    void pauseForBackground();
    void resumeFromBackground();

    // GameListener
    void onGameStart() override;
    void onGamePause() override;
    void onGameResume() override;
    void onPreGameOver() override;
    void onContinue() override;
    void onGameOver() override;

protected:
    bool onKeyPressed(engine::KeyCode key) override;

private:
    void playAgain();

    GameManager* m_gameManager;
    Options m_options;
    // Held here too: playing again replaces the scene manager's view while this scene still
    // takes the rest of the frame's input.
    engine::RefPtr<GameView> m_gameView;
    engine::RefPtr<Bot> m_bot;
    engine::RefPtr<engine::Widget> m_touchBlocker;
    engine::RefPtr<engine::Label> m_message;
    bool m_clockRunning = false;
    bool m_pausedForBackground = false;
    bool m_over = false;
    double m_seconds = 0.0;
};
