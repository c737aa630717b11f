/*
 * Stacks two window-sized views and passes touches and the back key to onTouch() and
 * onBackKeyReleased(). init() builds the views before it registers the listeners. A fade turns on
 * the director's touch lock and runs as an action on the background view, whose last step unlocks
 * the screen and then reports the end. m_heldTouchLocks counts the locks not yet given back, so
 * that onExit() can release the screen when a fade is cut short.
 */
#include "framework/ZFBasePopup.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "framework/ZFDirector.h"
#include "framework/ZFNodeUtils.h"

using engine::RefPtr;
using engine::Vec2;

namespace zanfir {

namespace {

// A child added straight to the popup at z 0 lies between the two views.
constexpr int kBackgroundZOrder = -1;
constexpr int kContentZOrder = 1;

engine::Size windowSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

} // namespace

ZFBasePopup::ZFBasePopup() {
    setAnchorPoint(Vec2(0.f, 0.f));
    setPosition(0.f, 0.f);
    setContentSize(windowSize());
}

bool ZFBasePopup::init() {
    if (!Node::init()) {
        return false;
    }
    initBackgroundView();
    initContentView();

    m_touchListener = engine::TouchListener::create();
    m_touchListener->setSwallowTouches(true);
    m_touchListener->onTouchBegan = [this](engine::Touch* touch) {
        // Returning false while the popup or an ancestor is hidden leaves the touch to other
        // listeners; returning true claims it.
        if (!ZFNodeUtils::hasVisibleParents(this)) {
            return false;
        }
        const RefPtr<ZFBasePopup> keepAlive(this);
        onTouch(this, touch, ZFTouchEventType::BEGAN);
        return true;
    };
    m_touchListener->onTouchEnded = [this](engine::Touch* touch) {
        const RefPtr<ZFBasePopup> keepAlive(this);
        onTouch(this, touch, ZFTouchEventType::ENDED);
    };
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(m_touchListener, this);

    m_keyListener = engine::KeyboardListener::create();
    m_keyListener->onKeyReleased = [this](engine::KeyCode key) {
        if (key == engine::KeyCode::Back) {
            const RefPtr<ZFBasePopup> keepAlive(this);
            (void)onBackKeyReleased();
        }
    };
    dispatcher->addEventListenerWithSceneGraphPriority(m_keyListener, this);
    return true;
}

void ZFBasePopup::initBackgroundView() {
    m_backgroundView = ZFNodeUtils::createWinSizeNode(engine::Layout::create());
    addChild(m_backgroundView, kBackgroundZOrder);
}

void ZFBasePopup::initContentView() {
    m_contentView = ZFNodeUtils::createWinSizeNode();
    addChild(m_contentView, kContentZOrder);
}

void ZFBasePopup::addBackgroundChild(engine::Node* node, int z, int tag) {
    if (m_backgroundView) {
        m_backgroundView->addChild(node, z, tag);
    }
}

void ZFBasePopup::addContentChild(engine::Node* node, int z, int tag) {
    if (m_contentView) {
        m_contentView->addChild(node, z, tag);
    }
}

void ZFBasePopup::dismiss() {
    const RefPtr<ZFBasePopup> keepAlive(this);
    if (m_onDismissListener) {
        // The copy lets the listener replace itself during the call, which happens while the popup
        // is still attached.
        const OnDismissListener listener = m_onDismissListener;
        listener(this);
    }
    removeFromParent();
}

void ZFBasePopup::finishWith(const OnFinished& onFinished) {
    if (onFinished) {
        const RefPtr<ZFBasePopup> keepAlive(this);
        onFinished();
    }
}

void ZFBasePopup::lockScreenTouches() {
    ++m_heldTouchLocks;
    ZFDirector::getInstance()->setScreenTouchLocked(true);
}

void ZFBasePopup::unlockScreenTouches() {
    // The count stops at 0: from -1, the next lock would only bring it back to 0 and onExit()
    // would not release it.
    if (m_heldTouchLocks > 0) {
        --m_heldTouchLocks;
    }
    ZFDirector::getInstance()->setScreenTouchLocked(false);
}

void ZFBasePopup::runBackgroundFadeAction(OnFinished onFinished, float duration, std::uint8_t fromOpacity,
                                          std::uint8_t toOpacity) {
    // Returns before locking, because without a view no action would run to unlock the screen.
    if (!m_backgroundView) {
        return;
    }
    ZFNodeUtils::recursiveCascadeOpacityEnabled(m_backgroundView, true);
    lockScreenTouches();
    // FadeTo is given only the end opacity, so the start must be set first.
    m_backgroundView->setOpacity(fromOpacity);
    m_backgroundView->runAction(
        engine::Sequence::create(engine::FadeTo::create(duration, toOpacity),
                                 engine::Call::create([this, onFinished = std::move(onFinished)] {
                                     // Unlocking comes first, so a callback that starts another
                                     // fade keeps that fade's lock.
                                     unlockScreenTouches();
                                     finishWith(onFinished);
                                 })));
}

void ZFBasePopup::runBackgroundFadeInAction(OnFinished onFinished, float duration) {
    runBackgroundFadeAction(std::move(onFinished), duration, 0, 255);
}

void ZFBasePopup::runBackgroundFadeOutAction(OnFinished onFinished, float duration) {
    runBackgroundFadeAction(std::move(onFinished), duration, 255, 0);
}

void ZFBasePopup::onExit() {
    // One call is enough for several held locks, since the director keeps a flag; at 0, a lock set
    // elsewhere is left alone.
    if (m_heldTouchLocks > 0) {
        m_heldTouchLocks = 0;
        ZFDirector::getInstance()->setScreenTouchLocked(false);
    }
    Node::onExit();
}

} // namespace zanfir
