/*
 * Runs the title screen, from its picture and music to the consent dialog, the daily login and the
 * exit question. init builds the nodes and the gift listener; entering adds the popup listener
 * and, while the privacy policy is unchecked, locks touches until the dialog appears after the
 * transition. Listeners are registered under the scene itself, which is how onExit removes them
 * from the managers. Popup events then slide the title away and back.
 */
#include "app/MainScene.h"

#include "app/CommonMenu.h"
#include "app/PopupManager.h"
#include "app/SceneManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/platform/Settings.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFButton.h"
#include "framework/ZFDirector.h"
#include "framework/ZFNodeUtils.h"
#include "player/CharacterManager.h"
#include "player/GiftManager.h"
#include "plugins/Analytics.h"
#include "plugins/ConsentForm.h"
#include "plugins/ConsentManager.h"
#include "popups/BasePopup.h"
#include "popups/CreditPopup.h"
#include "popups/ExitAlertPopup.h"
#include "rules/Man.h"
#include "screen/GameView.h"

#include <functional>

const char* MainScene::getPrivacyPolicyUrl() {
    return TUK_PRIVACY_POLICY_URL;
}

namespace {

// Runs `fn` at the start of the first update after the picture that follows render number
// `after`, before that update's input: after a slow frame a window runs two updates before
// its next picture, and the second is not a frame of its own. A loop that makes no pictures
// (headless) runs it at the start of the next update.
void runOnTheNextPicture(std::uint64_t after, std::function<void()> fn) {
    // Queues itself again until the render count has passed after: with after = 10 it waits while
    // the count is 10 and runs fn at 11. The lambda is mutable so that fn can be moved on into the
    // next round; it is empty from then on, hence the return.
    engine::Director::getInstance()->getScheduler()->performInMainThread([after, fn = std::move(fn)]() mutable {
        const engine::Director* director = engine::Director::getInstance();
        if (director->isMakingPictures() && director->getRenderCount() <= after) {
            runOnTheNextPicture(after, std::move(fn));
            return;
        }
        fn();
    });
}

} // namespace

engine::RefPtr<zanfir::ConsentForm> MainScene::makeConsentForm() {
    engine::RefPtr<zanfir::ConsentForm> form = zanfir::ConsentForm::create();
    form->setTitle(kConsentTitle)->setMessage(kConsentMessage)->setPolicyUrl(getPrivacyPolicyUrl());
    return form;
}

engine::RefPtr<MainScene> MainScene::create() {
    return engine::createObject<MainScene>();
}

bool MainScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    zanfir::firebase::Analytics::setScreenName(kScreenName, "");
    initBg();
    initCommonMenu();
    initGiftListener();
    return true;
}

void MainScene::initBg() {
    // The title sits in a layer of its own, so a slide can move the layer between (0, 0) and one
    // screen height up while the title keeps its position inside it.
    engine::RefPtr<engine::Node> layer = zanfir::ZFNodeUtils::createZeroSizeNode();
    addChild(layer);
    m_titleLayer = layer.get();
    engine::RefPtr<zanfir::ZFButton> title = zanfir::ZFButton::create(kTitlePicture);
    // Without the picture the title cannot be clicked, but m_titleLayer is already set, so the
    // slides in onPopupEvent still have a node to move.
    if (!title) {
        return;
    }
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    title->setTag(kTitleTag);
    title->setZoomScale(0.f);
    title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    title->setPosition(window.width / 2.f, window.height / 2.f + kTitleOffset);
    title->setOnClickListener([this](engine::Node* node) { onClick(node); });
    layer->addChild(title);
}

void MainScene::initGiftListener() {
    // A gift rewarded on the title screen starts a run with it.
    engine::RefPtr<GiftListener> listener = GiftListener::create(this);
    listener->onGiftRewarded = [](GiftRewardItem item) {
        (void)SceneManager::getInstance()->replaceGameScene(item);
    };
    // Registered with this scene as the owner, the key that onExit passes to removeListener.
    GiftManager::getInstance()->addListener(listener.get());
}

void MainScene::onEnter() {
    BaseScene::onEnter();
    engine::RefPtr<PopupListener> listener =
        PopupListener::create([this](BasePopup* popup, PopupEventType type) { onPopupEvent(popup, type); });
    PopupManager::getInstance()->addListener(this, listener.get());
    // The delay is the length of the change to this scene, so the music waits for the transition.
    scheduleOnce([](float) { zanfir::ZFAudioEngine::getInstance()->playBGM(kMusic, true); },
                 SceneManager::REPLACE_DURATION_MAIN, kMusicDelayKey);
    // This lock is released by the task queued in onEnterTransitionDidFinish under the same
    // condition. Change the two tests together, or touches could stay locked.
    if (!zanfir::ConsentManager::isPrivacyPolicyChecked()) {
        zanfir::ZFDirector::getInstance()->setScreenTouchLocked(true);
    }
}

void MainScene::onEnterTransitionDidFinish() {
    BaseScene::onEnterTransitionDidFinish();
    // The gifts' switches and the daily login's records each store and flush: one durable write
    // serves them, as the frame's end shows nothing of them before it.
    engine::Settings::Batch settingsWrite;
    GiftManager::setEnabled(GiftType::BOOST, true);
    GiftManager::setCheckEnabled(true);
    if (!zanfir::ConsentManager::isPrivacyPolicyChecked()) {
        // The dialog comes with the next picture, before its input (so the touches stay locked
        // until it is up): this picture waits for the write below, that one draws the dialog's
        // screen and a half of fill, and neither does both.
        runOnTheNextPicture(engine::Director::getInstance()->getRenderCount(), [] {
            // Unlocking and showing happen in one task, so no input gets in between them.
            zanfir::ZFDirector::getInstance()->setScreenTouchLocked(false);
            makeConsentForm()->show();
        });
    }
    // Coming from the splash is required too, so a return from a game on the same day does not
    // count the login again.
    if (zanfir::ZFDirector::isTodayFirstRun() &&
        SceneManager::getInstance()->getPreviousSceneType() == SceneType::SPLASH) {
        countDailyLogin();
    }
}

// Adds 1 to the daily login count and commits it. The listener goes in with the submit, so
// characters unlocked by this login are shown in a popup.
void MainScene::countDailyLogin() {
    CharacterManager* characters = CharacterManager::getInstance();
    engine::RefPtr<CharacterListener> listener = CharacterListener::create(this);
    listener->onCharacterUnlocked = [](std::vector<Character> unlocked) {
        PopupManager::getInstance()->showGetCharacterPopup(unlocked);
    };
    characters->submit(listener.get(), PackageDB::DAILY_LOGIN, 1, "");
    (void)characters->commitAll();
}

// Uses the IfExists getters so that leaving the scene does not create a manager just to remove a
// listener from it.
void MainScene::onExit() {
    if (PopupManager* popups = PopupManager::getInstanceIfExists()) {
        popups->removeListener(this);
    }
    if (CharacterManager* characters = CharacterManager::getInstanceIfExists()) {
        characters->removeListener(this);
    }
    if (GiftManager* gifts = GiftManager::getInstanceIfExists()) {
        gifts->removeListener(this);
    }
    BaseScene::onExit();
}

void MainScene::onPopupEvent(BasePopup* popup, PopupEventType type) {
    const PopupType kind = popup->getType();
    if (kind != PopupType::RANKING && kind != PopupType::SHOP) {
        return;
    }
    // With both popups present one is taking over from the other: the title should stay away, so
    // neither the leaving nor the entering one moves it.
    if (PopupManager::exists(PopupType::RANKING) && PopupManager::exists(PopupType::SHOP)) {
        return;
    }
    GameView* view = SceneManager::getGameView();
    // The view or its man may be missing, in which case the title still slides.
    Man* man = view ? view->getMan() : nullptr;
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    switch (type) {
    case PopupEventType::ENTER_ACTION:
        // Ends a slide still under way, so two moves do not pull at the layer together. MoveTo
        // starts from wherever the layer is, so a quick close turns it round without a jump.
        m_titleLayer->stopAllActions();
        m_titleLayer->runAction(
            engine::MoveTo::create(kTitleSlideInDuration, engine::Vec2(0.f, window.height)));
        break;
    // The man is hidden once the popup has fully entered and shown again as soon as it begins to
    // leave, so he does not vanish while still in view.
    case PopupEventType::ENTER_ACTION_FINISHED:
        if (man) {
            man->setVisible(false);
        }
        break;
    case PopupEventType::EXIT_ACTION:
        m_titleLayer->stopAllActions();
        m_titleLayer->runAction(engine::MoveTo::create(kTitleSlideOutDuration, engine::Vec2(0.f, 0.f)));
        if (man) {
            man->setVisible(true);
        }
        break;
    default:
        break;
    }
}

void MainScene::onClick(engine::Node* node) {
    zanfir::ZFAudioEngine::getInstance()->playEffect(kClickSound);
    if (node && node->getTag() == kTitleTag) {
        zanfir::firebase::Analytics::logEvent(kCreditEvent);
        if (engine::RefPtr<CreditPopup> credits = CreditPopup::create()) {
            addChild(credits, kCreditPopupZOrder);
        }
    }
}

// The scene manager gets the key first, and an open popup keeps the exit question from appearing
// over it. The result is true just when that question was opened.
bool MainScene::onBackKeyReleased() {
    if (SceneManager::getInstance()->onBackKeyReleased()) {
        return false;
    }
    if (PopupManager::getPopupCount() != 0) {
        return false;
    }
    zanfir::ZFAudioEngine::getInstance()->playEffect(kClickSound);
    engine::RefPtr<ExitAlertPopup> exit = ExitAlertPopup::create();
    if (!exit) {
        return false;
    }
    // The popup itself does not quit; the app ends when it calls this listener.
    exit->setOnExitAppListener([] { engine::Director::getInstance()->end(); });
    addChild(exit, kExitPopupZOrder);
    return true;
}

void MainScene::replaceGame() {
    (void)SceneManager::getInstance()->replace(SceneType::GAME);
}

// Null while the common menu, its bottom menu or the button is missing, so callers have to check.
engine::Node* MainScene::getMainButton() const {
    CommonMenu* menu = getCommonMenu();
    BottomMenu* bottom = menu ? menu->getBottomMenu() : nullptr;
    return bottom ? bottom->getButton(BottomMenu::START) : nullptr;
}
