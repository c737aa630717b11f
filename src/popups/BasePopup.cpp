/*
 * Carries a popup from registration to removal and reports its steps as events. init registers it,
 * onEnter offers its panel as a cover to the play field, the enter and exit actions set and clear
 * their running flags, and onExit withdraws cover and registration before the framework's own
 * exit. Listeners and callbacks may release the popup, so onExit, onPopupEvent and the final
 * dismiss step hold a reference to it while they run. Both the cover and the back key depend on
 * the running flags, so an animation has to report its end.
 */
#include "popups/BasePopup.h"

#include "app/PopupManager.h"
#include "app/SceneManager.h"
#include "app/TopMenuSwitch.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "framework/ZFNodeUtils.h"
#include "screen/GameView.h"

using engine::RefPtr;
using engine::Vec2;

BasePopup::BasePopup(PopupType type) : m_popupManager(PopupManager::getInstance()), m_type(type) {}

namespace {
// The big panels' pictures are opaque everywhere 16 pixels in from the edge (their rounded
// corners are not); a few points more keep the filtered edge of a scaled-down panel out too.
constexpr float kOpaquePanelInset = 24.f;
} // namespace

BasePopup::~BasePopup() {
    // A popup destroyed without having entered a scene must not stay registered either.
    unregister();
    // The cover function given to the play field captures a raw `this`, so it must not outlive the
    // popup. After a normal exit this call does nothing.
    uncoverPlayField();
}

engine::Rect BasePopup::getCoveredRect() const {
    // An empty rectangle is the cautious answer: it claims nothing as hidden. A moving or
    // invisible panel therefore counts as no cover.
    if (!m_opaquePanel || isRunningEnterAction() || isRunningExitAction() ||
        !zanfir::ZFNodeUtils::hasVisibleParents(m_opaquePanel)) {
        return {};
    }
    // The whole parent chain is checked, because one translucent ancestor would let the play field
    // show through, and a rotated one would make the bounding box larger than the picture.
    for (const engine::Node* node = m_opaquePanel; node; node = node->getParent()) {
        if (node->getOpacity() != 255 || node->getRotation() != 0.f) {
            return {};
        }
    }
    const engine::Rect box = m_opaquePanel->getBoundingBoxInWorld();
    // The inset is taken from both sides, 48 points in all: a 300 by 200 box yields 252 by 152,
    // while a box 48 points wide or less has nothing left.
    if (box.size.width <= 2.f * kOpaquePanelInset || box.size.height <= 2.f * kOpaquePanelInset) {
        return {};
    }
    return {box.getMinX() + kOpaquePanelInset, box.getMinY() + kOpaquePanelInset,
            box.size.width - 2.f * kOpaquePanelInset, box.size.height - 2.f * kOpaquePanelInset};
}

void BasePopup::uncoverPlayField() {
    if (m_coveredView) {
        m_coveredView->clearCover(this);
        m_coveredView.reset();
    }
}

// Does not create the manager just to leave it, which matters during shutdown. It runs on exit and
// again on destruction, so removePopup may be given a popup that is already gone.
void BasePopup::unregister() {
    if (PopupManager* manager = PopupManager::getInstanceIfExists()) {
        manager->removePopup(this);
    }
}

bool BasePopup::init() {
    if (!ZFBasePopup::init()) {
        return false;
    }
    m_popupManager->addPopup(this);
    return true;
}

void BasePopup::onEnter() {
    ZFBasePopup::onEnter();
    if (m_opaquePanel && !m_coveredView) {
        // The play field is drawn before the popups of its scene.
        if (GameView* view = SceneManager::getGameView(); view && view->getScene() == getScene()) {
            m_coveredView = view;
            // A function is handed over instead of a fixed rectangle, so the answer follows the
            // panel's current position and the animation flags.
            view->setCover(this, [this] { return getCoveredRect(); });
        }
    }
    onPopupEvent(PopupEventType::ENTER);
}

void BasePopup::onExit() {
    const RefPtr<BasePopup> keepAlive(this);
    uncoverPlayField();
    // The EXIT event goes out while the popup is still registered, so the manager's listeners can
    // still find it there.
    onPopupEvent(PopupEventType::EXIT);
    unregister();
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    ZFBasePopup::onExit();
}

void BasePopup::onPopupEvent(PopupEventType type) {
    const RefPtr<BasePopup> keepAlive(this);
    if (PopupManager* manager = PopupManager::getInstanceIfExists()) {
        manager->dispatchEvent(this, type);
    }
    if (m_onPopupEventListener) {
        // The call goes through a copy because the listener may replace or clear the member, which
        // would destroy the function while it runs.
        const OnPopupEventListener listener = m_onPopupEventListener;
        listener(this, type);
    }
}

// Every open popup hears the key; only the front one acts, and only when the top menu shows
// BACK or CLOSE. An animation in progress swallows the key.
bool BasePopup::onBackKeyReleased() {
    if (SceneManager::getInstance()->onBackKeyReleased()) {
        return false;
    }
    BasePopup* front = PopupManager::getFrontPopup();
    if (front != this) {
        return false;
    }
    TopMenuSwitch* menu = TopMenuSwitch::find(this);
    if (!menu || !menu->isTopMenuVisible()) {
        return false;
    }
    const int tag = menu->getSelectedRightMenu();
    if (tag != TopMenuSwitch::kBack && tag != TopMenuSwitch::kClose) {
        return false;
    }
    // From here on the key is consumed without a click. The button check comes first, so a popup
    // whose menu shows another button does not swallow it.
    if (engine::Director::getInstance()->isAnimationStopped()) {
        return true;
    }
    if (front->isRunningEnterAction() || front->isRunningExitAction()) {
        return true;
    }
    // Pressing through the menu gives the back key the same effect as clicking the button.
    menu->performClickTopMenu(tag);
    return true;
}

void BasePopup::setBackgroundColor(const engine::Color4B& color) {
    if (engine::Layout* background = getBackgroundView()) {
        background->setBackgroundColor(color.rgb(), color.a);
    }
}

void BasePopup::dismissWithAction(OnFinished onFinished) {
    // `onFinished` may remove the popup from its scene, so the reference taken inside keeps it
    // alive for the dismiss() that follows.
    auto finish = [this, onFinished = std::move(onFinished)] {
        const RefPtr<BasePopup> keepAlive(this);
        if (onFinished) {
            onFinished();
        }
        dismiss();
    };
    // When the animation is ignored, everything happens before this method returns and no
    // EXIT_ACTION events are sent.
    if (m_ignoreDismissAction) {
        finish();
    } else {
        runExitAction(std::move(finish));
    }
}

// Bookkeeping only: the callback is not called here, so the override that animates has to call it
// at the end.
void BasePopup::runEnterAction(float /*duration*/, OnFinished /*onFinished*/) {
    m_runningEnterAction = true;
    onPopupEvent(PopupEventType::ENTER_ACTION);
    // The button is read after the event, so a change made by a listener is what gets remembered.
    const TopMenuSwitch* menu = TopMenuSwitch::find(this);
    m_toRestoreTopMenu = menu ? menu->getSelectedRightMenu() : TopMenuSwitch::kNone;
}

void BasePopup::runEnterAction(OnFinished onFinished) {
    runEnterAction(0.f, std::move(onFinished));
}

void BasePopup::runExitAction(float /*duration*/, OnFinished /*onFinished*/) {
    m_runningExitAction = true;
    onPopupEvent(PopupEventType::EXIT_ACTION);
}

// Goes through the virtual overload with a duration, so dismissWithAction also reaches a popup
// that overrides only that one. The override must call the callback, or dismiss() is never
// reached.
void BasePopup::runExitAction(OnFinished onFinished) {
    runExitAction(0.f, std::move(onFinished));
}

void BasePopup::onEnterActionFinished() {
    m_runningEnterAction = false;
    onPopupEvent(PopupEventType::ENTER_ACTION_FINISHED);
}

void BasePopup::onExitActionFinished() {
    m_runningExitAction = false;
    onPopupEvent(PopupEventType::EXIT_ACTION_FINISHED);
}

void BasePopup::runSlideAction(OnFinished onFinished, float duration, const Vec2& from, const Vec2& to) {
    engine::Node* content = getContentView();
    if (!content) {
        return;
    }
    lockScreenTouches();
    content->setPosition(from);
    content->runAction(
        engine::Sequence::create(engine::MoveTo::create(duration, to),
                                 engine::Call::create([this, onFinished = std::move(onFinished)] {
                                     // Touches are released before the callback, since the
                                     // callback may dismiss the popup.
                                     unlockScreenTouches();
                                     finishWith(onFinished);
                                 })));
}

void BasePopup::runSlideEnterAction(float duration, OnFinished callback, const Vec2& away) {
    runSlideAction(
        [this, callback = std::move(callback)] {
            // The flag is cleared and the event sent before the callback, which therefore finds
            // the popup at rest.
            onEnterActionFinished();
            finishWith(callback);
        },
        duration, away, Vec2());
}

void BasePopup::runSlideExitAction(float duration, OnFinished callback, const Vec2& away) {
    runSlideAction(
        [this, callback = std::move(callback)] {
            onExitActionFinished();
            finishWith(callback);
        },
        duration, Vec2(), away);
}

// Moves the content without touching the running flags or sending events. With a visible height of
// 1280 it travels from (0, 1280) to (0, 0).
void BasePopup::runSlideInAction(OnFinished onFinished, float duration) {
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    runSlideAction(std::move(onFinished), duration, Vec2(0.f, height), Vec2(0.f, 0.f));
}

void BasePopup::runSlideOutAction(OnFinished onFinished, float duration) {
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    runSlideAction(std::move(onFinished), duration, Vec2(0.f, 0.f), Vec2(0.f, height));
}

void BasePopup::setTopMenuRightButton(int tag) {
    if (TopMenuSwitch* menu = TopMenuSwitch::find(this)) {
        menu->setRightMenu(tag, TopMenuSwitch::kSwapDuration);
    }
}
