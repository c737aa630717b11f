/*
 * Shows the splash logo and reports when its time is up. init builds the touch catcher and the
 * skeleton, and run starts the animation and a timer that ends in logoFinished. The timer does not
 * depend on the skeleton, so the splash moves on even when the logo could not be loaded.
 */
#include "app/LogoView.h"

#include "engine/core/Director.h"
#include "framework/ZFNodeUtils.h"

engine::RefPtr<LogoView> LogoView::create() {
    return engine::createObject<LogoView>();
}

bool LogoView::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    setPosition(engine::Vec2(0.f, 0.f));
    setContentSize(engine::Size());
    addChild(zanfir::ZFNodeUtils::createTouchNode());
    m_logo = engine::SkeletonAnimation::create(kLogoSkeleton, 1.f);
    if (m_logo) {
        const engine::Size window = engine::Director::getInstance()->getVisibleSize();
        m_logo->setAnchorPoint(engine::Vec2(0.f, 0.f));
        m_logo->setPosition(window.width / 2.f, window.height / 2.f);
        addChild(m_logo);
    }
    return true;
}

void LogoView::run() {
    if (m_logo) {
        (void)m_logo->setAnimation(0, kRunAnimation, false);
        m_logo->update(0.f);
    }
    scheduleOnce([this](float) { logoFinished(); }, kDuration, kFinishedKey);
}

void LogoView::logoFinished() {
    // Calling an empty std::function throws, so a view without a listener just ends quietly.
    if (m_onFinishedListener) {
        m_onFinishedListener();
    }
}
