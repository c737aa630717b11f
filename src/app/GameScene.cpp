/*
 * Runs one game from the fade-in to the result, as the link between the game manager, which holds
 * the state of the run, and the menus and popups on the screen. Input and scene callbacks tell the
 * manager what was asked; the event methods at the end change the screen to match. The run starts
 * only when the transition has finished. When it ends, a delay leads either to the offer to
 * continue or to the result, and ways out to another scene call onExitGame() before the
 * replacement.
 */
#include "app/GameScene.h"

#include "app/CommonMenu.h"
#include "app/RunPopups.h"
#include "app/SceneManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/ColorLayer.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFDirector.h"
#include "framework/ZFNodeUtils.h"
#include "player/CharacterManager.h"
#include "player/GiftManager.h"
#include "player/User.h"
#include "plugins/Analytics.h"
#include "popups/BasePopup.h"
#include "screen/GameView.h"
#include "screen/TUKButtonLayer.h"

engine::RefPtr<GameScene> GameScene::create(const GiftRewardItem& item) {
    engine::RefPtr<GameScene> scene(new GameScene());
    // init() takes the gift item, so the scene is made by hand here; null is returned when init()
    // fails.
    return scene->init(item) ? scene : nullptr;
}

GameScene::GameScene() : m_gameManager(GameManager::getInstance()) {}

bool GameScene::init(GiftRewardItem item) {
    if (!BaseScene::init()) {
        return false;
    }
    zanfir::firebase::Analytics::setScreenName(kScreenName, "");
    initBg();
    initCommonMenu();
    initGiftListener();
    m_gameManager->onEnterGame(item);
    startListening();
    return true;
}

void GameScene::initBg() {
    // Its visibility is the switch: shown on a pause and when the run ends, hidden again by a
    // start, a resume or a continue.
    m_touchBlocker = zanfir::ZFNodeUtils::createTouchNode();
    m_touchBlocker->setVisible(false);
    addChild(m_touchBlocker, kTouchBlockerZOrder);
}

void GameScene::initCommonMenu() {
    BaseScene::initCommonMenu();
    CommonMenu* menu = getCommonMenu();
    if (!menu) {
        return;
    }
    // During a run the top button is PAUSE; showGameOverPopup() changes it to SETTING.
    menu->getTopMenu()->setRightMenu(TopMenu::PAUSE, 0.f);
    menu->getBottomMenu()->setVisible(false);
    menu->setOnClickTopMenuListener([this](TopMenu::Tag tag) { return onClickTopMenu(tag); });
    menu->setOnClickBottomMenuListener([this](BottomMenu::Tag tag) { return onClickBottomMenu(tag); });
}

void GameScene::initGiftListener() {
    // A gift rewarded on the game-over screen starts the next run with it.
    engine::RefPtr<GiftListener> listener = GiftListener::create(this);
    listener->onGiftRewarded = [this](GiftRewardItem item) {
        // The old run is closed first, and the item then travels through the new scene to its
        // onEnterGame().
        m_gameManager->onExitGame();
        (void)SceneManager::getInstance()->replaceGameScene(item);
    };
    GiftManager::getInstance()->addListener(listener.get());
}

void GameScene::onEnter() {
    BaseScene::onEnter();
    // Kept in a member as well, because onKeyPressed() looks up the game buttons through it.
    m_gameView = SceneManager::getGameView();
    m_gameManager->setView(m_gameView.get());
    engine::RefPtr<CharacterListener> listener = CharacterListener::create(this);
    listener->onCharacterSelected = [this](Character) {
        if (BasePopup* shop = PopupManager::getPopup(PopupType::SHOP)) {
            shop->setIgnoreDismissAction(true);
        }
        replaceMain();
    };
    CharacterManager::getInstance()->addListener(listener.get());
}

void GameScene::onEnterTransitionDidFinish() {
    BaseScene::onEnterTransitionDidFinish();
    // This must reach onGameStart() below before it returns: showPausePopup() opens the popup only
    // once m_runStarted is set.
    m_gameManager->onGameStart();
    if (m_pauseOnStart) {
        // A pause asked for while the scene faded in (the app went to the background): the run
        // starts paused instead of running unseen.
        m_pauseOnStart = false;
        showPausePopup();
    }
}

// Drops the listeners bound to this scene, whose callbacks use the scene's pointer. Managers that
// do not exist are not created for it.
void GameScene::onExit() {
    if (CharacterManager* characters = CharacterManager::getInstanceIfExists()) {
        characters->removeListener(this);
    }
    if (PopupManager* popups = PopupManager::getInstanceIfExists()) {
        popups->removeListener(this);
    }
    if (GiftManager* gifts = GiftManager::getInstanceIfExists()) {
        gifts->removeListener(this);
    }
    stopListening();
    BaseScene::onExit();
}

// Undoes what onPreGameOver() did to the screen, which is why both a start and a continue go
// through it.
void GameScene::reset() {
    m_touchBlocker->setVisible(false);
    if (CommonMenu* menu = getCommonMenu()) {
        menu->getTopMenu()->setVisible(true);
    }
}

void GameScene::replaceMain() {
    m_gameManager->onExitGame();
    (void)SceneManager::getInstance()->replace(SceneType::MAIN);
}

void GameScene::showPausePopup() {
    // A second request, such as the back key after the pause button, must not stack another popup.
    if (getChildByTag(kPausePopupTag)) {
        return;
    }
    // Before the run starts the wish is only noted and the manager paused;
    // onEnterTransitionDidFinish() calls again to open the popup.
    if (!m_runStarted) {
        m_pauseOnStart = true;
    }
    m_gameManager->onGamePause();
    if (m_runStarted) { // else the start of the run opens it
        RunPopups::showPause(this);
    }
}

void GameScene::showContinuePopup() {
    RunPopups::showContinue(this);
}

void GameScene::runContinueCurtain() {
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    engine::RefPtr<engine::ColorLayer> curtain =
        engine::ColorLayer::create(engine::Color4B(0, 0, 0, 255), window.width, window.height);
    if (!curtain) {
        m_gameManager->onContinue();
        return;
    }
    // Starts clear and fades to black, so that the popup's removal and the restart of the play
    // happen behind the full curtain.
    curtain->setOpacity(0);
    addChild(curtain, kCurtainZOrder);
    // Touches stay locked through the fade-in, the hold and the fade-out; the step after the
    // fade-out unlocks them.
    zanfir::ZFDirector::getInstance()->setScreenTouchLocked(true);
    GameManager* manager = m_gameManager;
    engine::Node* scene = this;
    curtain->runAction(engine::Sequence::create(
        engine::FadeIn::create(kCurtainFadeIn), engine::Call::create([scene, manager] {
            // The popup is looked up only now, by its tag, since it may have gone while the
            // curtain was fading in.
            if (engine::Node* popup = scene->getChildByTag(kContinuePopupTag)) {
                if (auto* continuePopup = dynamic_cast<BasePopup*>(popup)) {
                    continuePopup->dismiss();
                }
            }
            manager->onContinue();
        }),
        engine::Delay::create(kCurtainHold), engine::FadeOut::create(kCurtainFadeOut),
        engine::Call::create([] { zanfir::ZFDirector::getInstance()->setScreenTouchLocked(false); }),
        engine::RemoveSelf::create()));
}

void GameScene::showGameOverPopup(PopupManager::Callback callback) {
    GiftManager::setEnabled(GiftType::BOOST, true);
    GiftManager::setCheckEnabled(true);
    if (CommonMenu* menu = getCommonMenu()) {
        menu->getTopMenu()->setRightMenu(TopMenu::SETTING, 0.f);
        menu->openMenu();
    }
    RunPopups::showGameOver(this, std::move(callback));
}

void GameScene::showNewRecordPopup(int ranking, int score) {
    RunPopups::showNewRecord(this, ranking, score);
}

void GameScene::checkReview() {
    // One reason is enough: a new record, a score above kReviewScore or a play count above
    // kReviewPlayCount. A value exactly at its limit does not count.
    if (!m_gameManager->isNewRecord() && m_gameManager->getScore() <= kReviewScore &&
        m_gameManager->getPlayCount() <= kReviewPlayCount) {
        return;
    }
    (void)User::getInstance()->checkReview(kReviewDelay);
}

// The scene manager has the first say, then the end of the run and open popups rule the key out;
// false means the scene did not use it. What is left is a pause.
bool GameScene::onBackKeyReleased() {
    if (SceneManager::getInstance()->onBackKeyReleased()) {
        return false;
    }
    if (m_gameManager->isPreGameOver() || m_gameManager->isGameOver()) {
        return false;
    }
    if (PopupManager::getPopupCount() != 0) {
        return false;
    }
    zanfir::ZFAudioEngine::getInstance()->playEffect(kBackKeySound);
    if (m_gameManager->isGamePaused() && !getChildByTag(kPausePopupTag)) {
        // Paused while the scene faded in: the pause popup opens as the run starts.
        return true;
    }
    showPausePopup();
    return true;
}

// True keeps CommonMenu from running its own action. SETTING therefore falls through to the
// settings popup, while for back and close the result of resumeFromTopMenu() decides whether the
// front popup is dismissed.
bool GameScene::onClickTopMenu(TopMenu::Tag tag) {
    switch (tag) {
    case TopMenu::BACK:
    case TopMenu::CLOSE:
        return RunPopups::resumeFromTopMenu();
    case TopMenu::PAUSE:
        showPausePopup();
        return true;
    default:
        return false;
    }
}

bool GameScene::onClickBottomMenu(BottomMenu::Tag tag) {
    if (tag != BottomMenu::START) {
        return false;
    }
    // CommonMenu would only switch scenes on START; the finished run has to be closed first, so
    // the click is taken over here.
    m_gameManager->onExitGame();
    (void)SceneManager::getInstance()->replace(SceneType::GAME);
    return true;
}

engine::Node* GameScene::getMainButton() const {
    CommonMenu* menu = getCommonMenu();
    BottomMenu* bottom = menu ? menu->getBottomMenu() : nullptr;
    // Space and Enter press this button, so it is offered only after the game is over and with the
    // bottom menu open; otherwise they could throw away a run in progress.
    if (!bottom || !bottom->isOpened() || !m_gameManager->isGameOver()) {
        return nullptr;
    }
    return bottom->getButton(BottomMenu::START);
}

bool GameScene::onKeyPressed(engine::KeyCode key) {
    if (BaseScene::onKeyPressed(key)) {
        return true;
    }
    if (m_gameManager->isPreGameOver() || m_gameManager->isGameOver()) {
        return false; // the arrows belong to the end-of-run popups (the name entry) then
    }
    // A lacking view or button layer just leaves the key unused.
    TUKButtonLayer* layer = m_gameView ? m_gameView->getButtonLayer() : nullptr;
    TUKButton* button = layer ? layer->getButtonForKey(key) : nullptr;
    if (!button) {
        return false;
    }
    // Exactly a finger on the button: whatever would stop a touch there stops the key too.
    zanfir::ZFNodeUtils::pressLikeAFinger(button);
    return true;
}

// --- Game events ----------------------------------------------------------------------------

void GameScene::onGameStart() {
    // From now on showPausePopup() opens the popup at once instead of noting it for later.
    m_runStarted = true;
    zanfir::firebase::Analytics::setScreenName(kScreenName, "");
    reset();
}

void GameScene::onGamePause() {
    m_touchBlocker->setVisible(true);
}

void GameScene::onGameResume() {
    m_touchBlocker->setVisible(false);
}

void GameScene::onPreGameOver() {
    m_touchBlocker->setVisible(true);
    if (CommonMenu* menu = getCommonMenu()) {
        // The top menu goes too, so the run cannot be paused during the delay; reset() brings it
        // back if the player continues.
        menu->getTopMenu()->setVisible(false);
    }
    scheduleOnce(
        [this](float) {
            // Asked after the delay, so the answer is the one that holds when the popup is due.
            if (m_gameManager->isContinuable()) {
                showContinuePopup();
            } else {
                m_gameManager->onGameOver();
            }
        },
        kGameOverDelay, kGameOverDelayKey);
}

void GameScene::onContinue() {
    reset();
}

void GameScene::onGameOver() {
    zanfir::firebase::Analytics::setScreenName(kResultScreenName, "");
    // With a new record the record popup comes first, and this method does not open the game-over
    // popup itself.
    if (m_gameManager->isNewRecord()) {
        showNewRecordPopup(m_gameManager->getRanking(), m_gameManager->getScore());
    } else {
        showGameOverPopup(nullptr);
    }
}

void GameScene::onGameRestart() {}
