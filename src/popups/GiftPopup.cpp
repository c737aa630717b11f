/*
 * Builds the offer panel, then waits for its button, a tap outside or the back key. The last two
 * dismiss the popup here, while the button just disables itself and calls the listener, leaving
 * the popup open for its owner to close. init() stores the item before the content is built from
 * it.
 */
#include "popups/GiftPopup.h"

#include "app/PopupManager.h"
#include "app/SceneManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"

#include <string>

using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr const char* kPanelFile = "images/game/TUK_popup_bg_boost.png";
constexpr const char* kTitleFile = "images/game/TUK_popup_title_boost.png";
constexpr const char* kButtonFile = "images/game/btn_boost.png";
constexpr const char* kAmountFont = "fonts/Sabo-Filled.otf";
constexpr engine::Color4B kAmountColor(255, 237, 0, 255);
constexpr engine::Color4B kAmountShadowColor(105, 59, 0, 255);
const Vec2 kAmountShadowOffset(0.f, -6.f);

} // namespace

RefPtr<GiftPopup> GiftPopup::create(const GiftRewardItem& item) {
    RefPtr<GiftPopup> popup(new GiftPopup());
    return popup->init(item) ? popup : nullptr;
}

bool GiftPopup::init(GiftRewardItem item) {
    m_item = item;
    setSwitchesTopMenu(false);
    return PanelPopup::init();
}

void GiftPopup::initContentView() {
    PanelPopup::initContentView();
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* panel =
        makePanel(kPanelFile, Vec2(window.width / 2.f, window.height / 2.f + kPanelOffsetY));
    // Without the panel there is no amount and no button, so both getters return null.
    if (!panel) {
        return;
    }
    const engine::Size size = panel->getContentSize();
    const Vec2 centre = panelCentre();
    addToPanel(kTitleFile, Vec2(centre.x, size.height - kTitleFromTop));

    RefPtr<engine::Label> amount =
        engine::Label::create(std::to_string(m_item.amount), kAmountFont, kAmountFontSize, engine::Size(),
                              engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    if (amount) {
        amount->setAnchorPoint(Vec2(0.5f, 0.5f));
        amount->setTextColor(kAmountColor);
        amount->enableShadow(kAmountShadowColor, kAmountShadowOffset, 0.f);
        amount->setPosition(centre.x, centre.y + kAmountOffsetY);
        panel->addChild(amount);
        m_amount = amount.get();
    }

    RefPtr<zanfir::ZFButton> button = zanfir::ZFButton::create(kButtonFile);
    if (button) {
        // No zoom on press, so the pulse below is alone in changing the scale.
        button->setZoomScale(0.f);
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        button->setPosition(centre.x, kButtonY);
        // Grows from 1 to 1.05 and back in one second. ScaleTo sets an absolute scale, so the
        // second one has to return to 1 or later rounds would have nothing to grow from.
        button->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(kPulseHalfPeriod, kPulseScale),
                                     engine::ScaleTo::create(kPulseHalfPeriod, 1.f))));
        button->setOnClickListener([this](engine::Node*) { onClickGet(); });
        panel->addChild(button);
        m_button = button.get();
    }
}

void GiftPopup::onEnterActionFinished() {
    PanelPopup::onEnterActionFinished();
    // Set up after the slide in, so an early tap can't dismiss a panel still arriving.
    addTouchCatchers([this] { dismissWithAction(nullptr); });
}

bool GiftPopup::onBackKeyReleased() {
    if (SceneManager::getInstance()->onBackKeyReleased()) {
        return false;
    }
    if (PopupManager::getFrontPopup() != this) {
        return false;
    }
    // During a slide the key is still answered with true, but no second dismissal starts.
    if (!isRunningEnterAction() && !isRunningExitAction()) {
        dismissWithAction(nullptr);
    }
    return true;
}

void GiftPopup::onClickGet() {
    // Disabled before the listener runs, so a quick second tap can't ask twice. Nothing in this
    // class enables it again; an owner that wants another try does so through getButton().
    if (m_button) {
        m_button->setTouchEnabled(false);
    }
    if (m_onGetListener) {
        // The listener may close the popup or replace itself; the two copies keep object and
        // function alive until it returns.
        const RefPtr<GiftPopup> keepAlive(this);
        const OnGetListener listener = m_onGetListener;
        listener(this);
    }
}
