/*
 * Runs the waiting cover from show() to dismissWithDelay(). The bar starts with both views hidden;
 * show() attaches it and reveals them at once or from a timer, while a repeating tick rewrites the
 * label. m_showing is set between the two calls, so a dismissal without a show, or a second one,
 * does nothing.
 */
#include "popups/CommonLoadingBar.h"

#include "app/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "popups/PopupAssets.h"

using engine::RefPtr;
using engine::Vec2;

RefPtr<CommonLoadingBar> CommonLoadingBar::create() {
    return engine::createObject<CommonLoadingBar>();
}

bool CommonLoadingBar::init() {
    if (!BasePopup::init()) {
        return false;
    }
    setViewsVisible(false);
    return true;
}

void CommonLoadingBar::initBackgroundView() {
    BasePopup::initBackgroundView();
    setBackgroundColor(engine::Color4B(0, 0, 0, kDimOpacity));
}

void CommonLoadingBar::initContentView() {
    BasePopup::initContentView();
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    m_label = engine::Label::create(m_message, kPopupFont, kFontSize, engine::Size(),
                                    engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    m_label->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_label->setPosition(window.width / 2.f, window.height / 2.f);
    addContentChild(m_label, 0);
    schedule([this](float) { onDotTick(); }, kDotInterval, kDotKey);
}

void CommonLoadingBar::onDotTick() {
    // The count is used before it moves on, so the texts run from no dots to three and back to the
    // bare word; with kMaxDots 3 the remainder is taken by 4.
    m_label->setString(m_message + std::string(static_cast<std::size_t>(m_dotCount), '.'));
    m_dotCount = (m_dotCount + 1) % (kMaxDots + 1);
}

void CommonLoadingBar::onEnter() {
    BasePopup::onEnter();
    runEnterAction(0.f, nullptr);
}

void CommonLoadingBar::runEnterAction(float duration, OnFinished onFinished) {
    BasePopup::runEnterAction(duration, nullptr);
    // Nothing is animated, so the end is reported within this same call, whatever the duration.
    onEnterActionFinished();
    finishWith(onFinished);
}

void CommonLoadingBar::runExitAction(float duration, OnFinished onFinished) {
    BasePopup::runExitAction(duration, nullptr);
    onExitActionFinished();
    finishWith(onFinished);
}

void CommonLoadingBar::setViewsVisible(bool visible) {
    if (engine::Node* background = getBackgroundView()) {
        background->setVisible(visible);
    }
    if (engine::Node* content = getContentView()) {
        content->setVisible(visible);
    }
}

void CommonLoadingBar::show(engine::Node* parent, int zOrder) {
    // The test is the parent, not m_showing: during a delayed dismissal the bar is still attached
    // and cannot be shown again.
    if (getParent()) {
        engine::Log::warning("loading bar: shown already");
        return;
    }
    if (!parent) {
        parent = SceneManager::getScene();
    }
    if (!parent) {
        return;
    }
    m_showing = true;
    parent->addChild(this, zOrder);
    if (m_uiDelay == 0.f) {
        setViewsVisible(true);
    } else {
        scheduleOnce([this](float) { setViewsVisible(true); }, m_uiDelay, kShowDelayKey);
    }
}

void CommonLoadingBar::dismissWithDelay(float delay) {
    if (!m_showing) {
        return;
    }
    m_showing = false;
    if (delay == 0.f) {
        dismiss();
        return;
    }
    // A reveal still pending would bring the views back during the wait: with a UI delay of 1 s, a
    // dismissal at 0.5 s with a delay of 2 s would show them for the last 1.5 s.
    unschedule(kShowDelayKey);
    setViewsVisible(false);
    scheduleOnce([this](float) { dismiss(); }, delay, kDismissDelayKey);
}
