#pragma once
// The scene of a run. It starts the game manager with the gift the run was made with and the
// run itself once its fade-in has ended, and runs everything around the play field that the
// game view does not: the touch blocker, the common menu with its pause button, and the flows
// of a run: pause (pause button, back key, going to the background), the 1 s delay after a
// loss, continue, game over and new record, then the bottom menu's START for the next run.
// Keys: the sign keys press the sign buttons as fingers do, Space and Enter press START once
// the run is over, Escape and Backspace are the back key (pause), never a quit.
//
// The popups of a run (pause, continue, game over, new record) are opened through RunPopups.
//
// Going to the background while the scene still fades in pauses the run as soon as it starts
// (its pause popup opens then).
//
// The scene is the game manager's first listener (the view and its parts follow); the view
// belongs to the scene manager, and the scene keeps it alive as long as the scene lives.

#include "app/BaseScene.h"
#include "app/BottomMenu.h"
#include "app/PopupManager.h"
#include "app/TopMenu.h"
#include "engine/ui/Widget.h"
#include "rules/GameManager.h"
#include "rules/GiftRewardItem.h"
#include "screen/GameView.h"

class GameScene : public BaseScene, public GameManagerListener {
public:
    static constexpr int kTouchBlockerZOrder = 1000;
    static constexpr int kPausePopupTag = 10000;
    static constexpr int kContinuePopupTag = 10001;
    static constexpr int kGameOverPopupTag = 10002;
    static constexpr int kPausePopupZOrder = 1010;
    static constexpr int kContinuePopupZOrder = 1010;
    static constexpr int kGameOverPopupZOrder = 1000;
    static constexpr int kNewRecordPopupZOrder = 1000;
    static constexpr int kCurtainZOrder = 10000;
    static constexpr const char* kGameOverDelayKey = "SCHEDULER_GAME_OVER_DELAY";
    static constexpr float kGameOverDelay = 1.f;
    static constexpr const char* kScreenName = "game";
    static constexpr const char* kResultScreenName = "game_result";
    static constexpr const char* kBackKeySound = "sounds/btn_click.mp3";
    static constexpr int kReviewScore = 399;
    static constexpr int kReviewPlayCount = 14;
    static constexpr float kReviewDelay = 0.5f;
    static constexpr float kCurtainFadeIn = 0.4f;
    static constexpr float kCurtainHold = 0.1f;
    static constexpr float kCurtainFadeOut = 0.4f;

    static engine::RefPtr<GameScene> create(const GiftRewardItem& item);
    GameScene();
    using BaseScene::init;
    bool init(GiftRewardItem item);
    void initBg();
    void initCommonMenu() override;
    void initGiftListener();
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void reset();
    void replaceMain();
    void showPausePopup();
    void showContinuePopup();
    // The continue popup's answer: the screen goes black, the run is restored behind it and
    // play goes on; touches are locked meanwhile.
    void runContinueCurtain();
    void showGameOverPopup(PopupManager::Callback callback);
    void showNewRecordPopup(int ranking, int score);
    void checkReview();
    bool onBackKeyReleased() override;
    bool onClickTopMenu(TopMenu::Tag tag);
    bool onClickBottomMenu(BottomMenu::Tag tag);
    // START once the run is over and the bottom menu is open; null before.
    engine::Node* getMainButton() const override;

    virtual GameView* getGameView() const { return m_gameView.get(); }
    virtual void setGameView(GameView* view) { m_gameView = view; }
    engine::Widget* getTouchBlocker() const { return m_touchBlocker.get(); }

    // GameListener
    void onGameStart() override;
    void onGamePause() override;
    void onGameResume() override;
    void onPreGameOver() override;
    void onContinue() override;
    void onGameOver() override;
    void onGameRestart() override;

protected:
    bool onKeyPressed(engine::KeyCode key) override;

private:
    GameManager* m_gameManager;
    // Held here too: a START pressed in the same frame as a key replaces the scene manager's
    // view while this scene still takes the rest of the frame's input.
    engine::RefPtr<GameView> m_gameView;
    engine::RefPtr<engine::Widget> m_touchBlocker;
    bool m_runStarted = false;
    bool m_pauseOnStart = false;
};
