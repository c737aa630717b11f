#include "popups/PanelPopup.h"

#include "app/TopMenuSwitch.h"

using engine::RefPtr;
using engine::Vec2;

void PanelPopup::initBackgroundView() {
    BasePopup::initBackgroundView();
    setBackgroundColor(engine::Color4B(0, 0, 0, kDimOpacity));
}

void PanelPopup::runEnterAction(float duration, OnFinished onFinished) {
    BasePopup::runEnterAction(duration, onFinished);
    runBackgroundFadeInAction(nullptr, kFadeDuration * getEnterTimeScale());
    runSlideInAction(
        [this, onFinished = std::move(onFinished)] {
            onEnterActionFinished();
            finishWith(onFinished);
        },
        duration * getEnterTimeScale());
    setTopMenuRightButton(TopMenuSwitch::kBack);
}

void PanelPopup::runEnterAction(OnFinished onFinished) {
    runEnterAction(kEnterDuration, std::move(onFinished));
}

void PanelPopup::runExitAction(float duration, OnFinished onFinished) {
    BasePopup::runExitAction(duration, onFinished);
    runBackgroundFadeOutAction(nullptr, kFadeDuration * getExitTimeScale());
    runSlideOutAction(
        [this, onFinished = std::move(onFinished)] {
            onExitActionFinished();
            finishWith(onFinished);
        },
        duration * getExitTimeScale());
    setTopMenuRightButton(TopMenuSwitch::kSetting);
}

void PanelPopup::runExitAction(OnFinished onFinished) {
    runExitAction(kExitDuration, std::move(onFinished));
}

engine::Sprite* PanelPopup::makePanel(const std::string& file, const Vec2& position) {
    m_panel = engine::Sprite::create(file);
    if (!m_panel) {
        return nullptr;
    }
    m_panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_panel->setPosition(position);
    m_panel->setCascadeOpacityEnabled(true);
    addContentChild(m_panel, 0);
    return m_panel.get();
}

engine::Sprite* PanelPopup::addToPanel(const std::string& file, const Vec2& position) {
    RefPtr<engine::Sprite> sprite = engine::Sprite::create(file);
    if (!sprite || !m_panel) {
        return nullptr;
    }
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setPosition(position);
    m_panel->addChild(sprite);
    return sprite.get();
}

Vec2 PanelPopup::panelCentre() const {
    if (!m_panel) {
        return {};
    }
    const engine::Size size = m_panel->getContentSize();
    return {size.width / 2.f, size.height / 2.f};
}
