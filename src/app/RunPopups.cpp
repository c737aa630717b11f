/*
 * Builds the popups of a run and ties their buttons and animation events to the game manager and
 * the game scene. Each show function creates a popup, sets its listeners and then adds it to the
 * current scene; what follows happens in those listeners. A record run thus goes from the new
 * record popup's exit to the game over, and from its first arrival to the unlocked characters or
 * the review check.
 */
#include "app/RunPopups.h"

#include "app/CommonMenu.h"
#include "app/GameScene.h"
#include "app/SceneManager.h"
#include "player/RankingManager.h"
#include "popups/ContinuePopup.h"
#include "popups/GameOverPopup.h"
#include "popups/GetCharacterPopup.h"
#include "popups/NewRecordPopup.h"
#include "popups/PausePopup.h"
#include "popups/RankingPopup.h"
#include "popups/SettingPopup.h"
#include "popups/ShopPopup.h"
#include "rules/GameManager.h"

namespace {

// Falls back to the game scene when the scene manager has no current one, so callers can add a
// child to the result without a check as long as they pass a scene.
engine::Node* currentScene(GameScene* scene) {
    engine::Node* current = SceneManager::getScene();
    return current ? current : scene;
}

} // namespace

void RunPopups::registerFactories() {
    PopupManager* manager = PopupManager::getInstance();
    manager->setPopupFactory(PopupType::SETTING, []() -> engine::RefPtr<BasePopup> {
        engine::RefPtr<SettingPopup> popup = SettingPopup::create();
        if (popup) {
            // The leaderboards as the bottom menu's world ranking opens them (or a sign-in).
            popup->setOnClickMenuListener([](int tag) {
                // Looked up on each click because the common menu belongs to whichever scene is
                // current then; it is null on a scene without one.
                CommonMenu* menu = SceneManager::getCommonMenu();
                if (tag == SettingPopup::LEADERBOARD && menu) {
                    menu->showLeaderboards();
                }
            });
        }
        return popup;
    });
    RankingPopup::registerFactory();
    ShopPopup::registerFactory();
    GetCharacterPopup::registerFactory();
}

void RunPopups::showPause(GameScene* scene) {
    engine::RefPtr<PausePopup> popup = PausePopup::create();
    if (!popup) {
        return;
    }
    PausePopup* pause = popup.get();
    popup->setOnClickMenuListener([scene, pause](int tag) {
        if (tag == PausePopup::RESUME) {
            // Resuming is handed to the dismissal as its action rather than called beside it, so
            // the popup decides when play goes on.
            pause->dismissWithAction([] { GameManager::getInstance()->onGameResume(false); });
        } else if (tag == PausePopup::HOME) {
            scene->replaceMain();
        }
    });
    currentScene(scene)->addChild(popup, GameScene::kPausePopupZOrder, GameScene::kPausePopupTag);
}

void RunPopups::showContinue(GameScene* scene) {
    engine::RefPtr<ContinuePopup> popup = ContinuePopup::create();
    if (!popup) {
        // Without a popup there is neither a continue button nor a time-out to end the run, so it
        // ends here.
        GameManager::getInstance()->onGameOver();
        return;
    }
    popup->setOnPopupEventListener([](engine::Node*, PopupEventType) {});
    popup->setOnTimeOutListener([] { GameManager::getInstance()->onGameOver(); });
    popup->setOnContinueListener([scene] { scene->runContinueCurtain(); });
    currentScene(scene)->addChild(popup, GameScene::kContinuePopupZOrder, GameScene::kContinuePopupTag);
}

void RunPopups::showGameOver(GameScene* scene, PopupManager::Callback callback) {
    GameManager* game = GameManager::getInstance();
    engine::RefPtr<GameOverPopup> popup = GameOverPopup::create(game->getScore());
    if (!popup) {
        return;
    }
    popup->setTag(GameScene::kGameOverPopupTag);
    popup->setOnPopupEventListener([scene, callback](engine::Node* node, PopupEventType type) {
        auto* gameOver = static_cast<GameOverPopup*>(node);
        if (type == PopupEventType::ENTER_ACTION_FINISHED) {
            // Whatever speed this entrance ran at, the next one starts again from the normal scale
            // of 1.
            gameOver->setEnterTimeScale(1.f);
            // An entrance that plays again must not repeat the follow-up. With two characters
            // unlocked, the first arrival opens the get-character popup and skips the review
            // check; with none, it goes to the review check.
            if (gameOver->isFirstEnterAction()) {
                const std::vector<Character> unlocked = GameManager::getInstance()->getUnlockedCharacters();
                if (!unlocked.empty()) {
                    PopupManager::getInstance()->showGetCharacterPopup(unlocked);
                } else {
                    scene->checkReview();
                }
            }
        } else if (type == PopupEventType::EXIT_ACTION_FINISHED) {
            gameOver->setExitTimeScale(1.f);
        }
        // The caller hears of each event after the handling above. The callback may be empty, as
        // it is when the new record popup leads here.
        if (callback) {
            callback(gameOver, type);
        }
    });
    currentScene(scene)->addChild(popup, GameScene::kGameOverPopupZOrder);
}

void RunPopups::showNewRecord(GameScene* scene, int ranking, int score) {
    engine::RefPtr<NewRecordPopup> popup = NewRecordPopup::create(ranking, score);
    if (!popup) {
        // The game over normally waits for this popup's exit event, which will not come without a
        // popup, so it is opened directly.
        scene->showGameOverPopup(nullptr);
        return;
    }
    popup->setOnRecordCompletedListener(
        [](RankingRecord record) { RankingManager::setRecord(record, true); });
    popup->setOnPopupEventListener([scene](engine::Node*, PopupEventType type) {
        if (type == PopupEventType::EXIT_ACTION_FINISHED) {
            scene->showGameOverPopup(nullptr);
        }
    });
    currentScene(scene)->addChild(popup, GameScene::kNewRecordPopupZOrder);
}

bool RunPopups::resumeFromTopMenu() {
    // The cast yields null both when no popup is in front and when it is of another class, so one
    // test covers both cases.
    auto* pause = dynamic_cast<PausePopup*>(PopupManager::getFrontPopup());
    if (!pause || pause->getType() != PopupType::PAUSE) {
        return false;
    }
    // Uses the popup's own listener, so the top menu resumes by the same path as the resume button
    // set up in showPause().
    pause->performListener(PausePopup::RESUME);
    return true;
}
