/*
 * Builds the panel and plays its way in and out. Each run with a duration starts the base action,
 * a background fade and a content slide side by side, and the end of the slide reports completion:
 * first the action-finished hook, then the caller's callback. The shorter overloads only supply
 * the default duration. makePanel has to come before the other panel helpers, which work from the
 * stored panel and give nothing, a zero point or no panel catcher without it.
 */
#include "popups/PanelPopup.h"

#include "app/TopMenuSwitch.h"
#include "framework/ZFNodeUtils.h"

using engine::RefPtr;
using engine::Vec2;

void PanelPopup::initBackgroundView() {
    BasePopup::initBackgroundView();
    setBackgroundColor(engine::Color4B(0, 0, 0, kDimOpacity));
}

void PanelPopup::runEnterAction(float duration, OnFinished onFinished) {
    BasePopup::runEnterAction(duration, onFinished);
    // Ignores `duration`: at a time scale of 1 the fade ends 0.1 s before the default 0.25 s
    // slide, while a 0.1 s slide would end first. It therefore gets no callback.
    runBackgroundFadeInAction(nullptr, kFadeDuration * getEnterTimeScale());
    runSlideInAction(
        [this, onFinished = std::move(onFinished)] {
            onEnterActionFinished();
            finishWith(onFinished);
        },
        duration * getEnterTimeScale());
    // Read as the animation starts, so setSwitchesTopMenu(false) must come before entering.
    if (m_switchesTopMenu) {
        setTopMenuRightButton(TopMenuSwitch::kBack);
    }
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
    if (m_switchesTopMenu) {
        setTopMenuRightButton(TopMenuSwitch::kSetting);
    }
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
    // Lets pictures put on the panel fade with it.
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

// A panel of 600 x 400 gives (300, 200), the origin for offsets of its children.
Vec2 PanelPopup::panelCentre() const {
    if (!m_panel) {
        return {};
    }
    const engine::Size size = m_panel->getContentSize();
    return {size.width / 2.f, size.height / 2.f};
}

// Call after makePanel: the panel's catcher copies its anchor, position and size once and does not
// follow later changes.
void PanelPopup::addTouchCatchers(std::function<void()> onOutside) {
    // Under the panel, which holds the buttons.
    constexpr int kOutsideCatcherZOrder = -2;
    constexpr int kPanelCatcherZOrder = -1;
    RefPtr<engine::Widget> outside = zanfir::ZFNodeUtils::createTouchNode();
    if (onOutside) {
        outside->setClickCallback([onOutside = std::move(onOutside)](engine::Widget*) { onOutside(); });
    }
    addContentChild(outside, kOutsideCatcherZOrder);
    if (m_panel) {
        RefPtr<engine::Widget> onPanel = engine::Widget::create();
        // Needs no click callback: it only keeps a tap on the panel from reaching the outside
        // catcher.
        onPanel->setTouchEnabled(true);
        onPanel->setAnchorPoint(m_panel->getAnchorPoint());
        onPanel->setPosition(m_panel->getPosition());
        onPanel->setContentSize(m_panel->getContentSize());
        addContentChild(onPanel, kPanelCatcherZOrder);
    }
}
