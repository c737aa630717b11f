/*
 * Gives the menu popups their shared behaviour: sliding in on enter, catching taps around the
 * panel and sending button presses to one listener. addButton() binds a tag to its button and goes
 * through performListener(); switches skip that listener and call their own callback. The tap
 * catchers are made once, after the first slide in, and kept for later enters.
 */
#include "popups/MenuPanelPopup.h"

#include "app/TopMenuSwitch.h"
#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFNodeUtils.h"
#include "popups/PopupAssets.h"
#include "popups/PopupPictures.h"
#include "screen/GameView.h"

#include <cassert>

void MenuPanelPopup::onEnter() {
    PanelPopup::onEnter();
    runEnterAction(OnFinished());
}

void MenuPanelPopup::onEnterActionFinished() {
    PanelPopup::onEnterActionFinished();
    if (m_outsideTap) {
        return; // a later enter keeps the catchers it has
    }
    m_outsideTap = zanfir::ZFNodeUtils::createTouchNode();
    m_outsideTap->setClickCallback([this](engine::Widget*) { onOutsideTap(); });
    addChild(m_outsideTap);
    // Has no callback: being added later, it lies over the outside catcher and takes the taps that
    // hit the panel. Swapping the two addChild() calls would let those count as outside taps.
    m_panelTap = engine::Widget::create();
    if (const engine::Sprite* panel = getPanel()) {
        m_panelTap->setAnchorPoint(panel->getAnchorPoint());
        m_panelTap->setPosition(panel->getPosition());
        m_panelTap->setContentSize(panel->getContentSize());
    }
    m_panelTap->setTouchEnabled(true);
    addChild(m_panelTap);
}

void MenuPanelPopup::runExitAction(float duration, OnFinished onFinished) {
    PanelPopup::runExitAction(duration, std::move(onFinished));
    // Has to follow the base call, which would otherwise overwrite the button; for kSetting the
    // base has already done the work.
    if (m_exitTopMenu != TopMenuSwitch::kSetting) {
        setTopMenuRightButton(m_exitTopMenu); // the panel puts SETTING back; this popup has its own
    }
}

void MenuPanelPopup::performListener(int tag) {
    const engine::RefPtr<MenuPanelPopup> keepAlive(this);
    // Debug builds stop here; with asserts off, a press without a listener is logged and dropped.
    assert(m_onClickMenuListener && "a menu panel popup needs its menu listener");
    if (m_onClickMenuListener) {
        // Copied, so a listener that sets a new one doesn't destroy itself while running.
        const OnClickMenuListener listener = m_onClickMenuListener;
        listener(tag);
    } else {
        engine::Log::warning("popup: button %d pressed without a menu listener", tag);
    }
}

zanfir::ZFButton* MenuPanelPopup::addButton(engine::Node* parent, const std::string& picture,
                                            const engine::Vec2& position, int tag) {
    engine::RefPtr<zanfir::ZFButton> button = zanfir::ZFButton::create(popup_pictures::gameImage(picture));
    button->setZoomScale(kZoomScale);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(position);
    button->setTag(tag);
    // The tag is captured by value, so a later setTag() on the button doesn't change what is
    // reported.
    button->setOnClickListener([this, tag](engine::Node*) {
        zanfir::ZFAudioEngine::getInstance()->playEffect(kClickSound);
        performListener(tag);
    });
    parent->addChild(button);
    // The parent holds the reference; the pointer is good while the button stays its child.
    return button.get();
}

zanfir::ZFToggleButton* MenuPanelPopup::addSwitch(engine::Node* parent, const std::string& offPicture,
                                                  const std::string& onPicture, const engine::Vec2& position,
                                                  bool on, std::function<void(bool on)> onChanged) {
    engine::RefPtr<zanfir::ZFToggleButton> toggle = zanfir::ZFToggleButton::create(
        popup_pictures::gameImage(offPicture), popup_pictures::gameImage(onPicture));
    toggle->setAnchorPoint({0.5f, 0.5f});
    toggle->setPosition(position);
    // Set before the listener is attached, so the starting state causes no click sound and no
    // onChanged call.
    toggle->setSelected(on);
    toggle->setOnSelectedListener([onChanged = std::move(onChanged)](bool newState) {
        zanfir::ZFAudioEngine::getInstance()->playEffect(kClickSound);
        // onChanged must not be empty: calling an empty std::function throws.
        onChanged(newState);
        return false; // the switch flips as usual
    });
    parent->addChild(toggle);
    return toggle.get();
}

bool MenuPanelPopup::isVibrationOn() {
    // Counts as on until a value has been stored.
    return engine::Settings::getInstance()->getBool(GameView::kVibrateKey, true);
}

void MenuPanelPopup::setVibrationOn(bool on) {
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setBool(GameView::kVibrateKey, on);
    // A failed flush is just logged; the caller isn't told.
    if (!settings->flush()) {
        engine::Log::warning("popup: the vibration switch could not be stored");
    }
}
