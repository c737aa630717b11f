#pragma once
// The popups of a run as the game scene opens them: pause (resume, home), continue (with the
// curtain on continue, the game over on time-out), game over (the unlocked characters or the
// review prompt after its first arrival) and new record (stored, then the game over). Also the
// factories through which the common menu opens the settings and the ranking popups.
//
// The popups go onto the current scene at the game scene's tags and z-orders; the scene owns
// them from then on.

#include "app/PopupManager.h"

class GameScene;

class RunPopups {
public:
    // Lets the popup manager make the SETTING, RANKING and SHOP kinds and the get-character popups.
    static void registerFactories();

    static void showPause(GameScene* scene);
    static void showContinue(GameScene* scene);
    static void showGameOver(GameScene* scene, PopupManager::Callback callback);
    static void showNewRecord(GameScene* scene, int ranking, int score);
    // The top menu's back or close button while the pause popup is in front: its resume. True
    // when it was.
    static bool resumeFromTopMenu();
};
