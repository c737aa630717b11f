#pragma once
// What the game manager tells the objects of a run. Every handler does nothing by default;
// rule and screen objects override the ones they react to. The game manager does not own its
// listeners: a listener removes itself (in its node's exit) before it dies; the run's nodes
// derive from GameManagerListener (GameManager.h), which does that for them.

#include "rules/GameConfiguration.h"
#include "rules/GameMode.h"

class GameListener {
public:
    virtual ~GameListener() = default;

    virtual void onGameStart() {}
    virtual void onGameRestart() {}
    virtual void onGamePause() {}
    virtual void onGameResume() {}
    virtual void onPreGameOver() {}
    virtual void onContinue() {}
    virtual void onGameOver() {}
    virtual void onGameEnd() {}
    virtual void onBoostStart() {}
    virtual void onBoostEnd() {}
    virtual void onStartTimer() {}
    virtual void onLevelChanged(LevelInfo) {}
    virtual void onDrawBlock() {}
    virtual void onGameModeChanged(GameMode) {}
    virtual void onPreFeverModeEnd() {}
    virtual void onLastFeverBlockHit() {}
};
