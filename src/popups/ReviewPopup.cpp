/*
 * Builds the review prompt and starts its enter animation once it is in the scene. Title, message
 * and button are children of the panel, placed from its centre, so they move with it. A tap on the
 * button goes to the owner's listener and does nothing if none is set.
 */
#include "popups/ReviewPopup.h"

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "popups/PopupAssets.h"

using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr const char* kPanelFile = "images/game/TUK_popup_bg_rate_us.png";
constexpr const char* kTitleFile = "images/game/TUK_popup_title_rate_us.png";
constexpr const char* kGoFile = "images/game/btn_go.png";
constexpr float kPanelOffsetY = 32.f;
constexpr float kTitleOffsetY = 166.f;
constexpr float kMessageOffsetY = 30.f;
// Negative is below the panel's centre, as y grows upwards.
constexpr float kGoOffsetY = -144.f;
constexpr float kMessageFontSize = 33.f;
constexpr engine::Color4B kShadowColor(0, 0, 0, 153);
const Vec2 kShadowOffset(0.f, -4.f);

} // namespace

RefPtr<ReviewPopup> ReviewPopup::create() {
    return engine::createObject<ReviewPopup>();
}

void ReviewPopup::onEnter() {
    PanelPopup::onEnter();
    // Picks the overload with the default duration; nobody waits for the end.
    runEnterAction(nullptr);
}

void ReviewPopup::initContentView() {
    PanelPopup::initContentView();
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* panel =
        makePanel(kPanelFile, Vec2(window.width / 2.f, window.height / 2.f + kPanelOffsetY));
    // Without its picture the popup has no message or button, and getGoButton stays null.
    if (!panel) {
        return;
    }
    const Vec2 centre = panelCentre();
    addToPanel(kTitleFile, Vec2(centre.x, centre.y + kTitleOffsetY));

    RefPtr<engine::Label> message =
        engine::Label::create(kMessage, kPopupFont, kMessageFontSize, engine::Size(),
                              engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    message->setAnchorPoint(Vec2(0.5f, 0.5f));
    message->setTextColor(engine::Color4B(255, 255, 255, 255));
    // A hard shadow 4 units below the text, at 153 / 255 = 60 % opacity.
    message->enableShadow(kShadowColor, kShadowOffset, 0.f);
    message->setPosition(centre.x, centre.y + kMessageOffsetY);
    panel->addChild(message);

    RefPtr<zanfir::ZFButton> go = zanfir::ZFButton::create(kGoFile);
    if (go) {
        go->setPosition(centre.x, centre.y + kGoOffsetY);
        go->setOnClickListener([this](engine::Node*) { onClickGo(); });
        panel->addChild(go);
        m_goButton = go.get();
    }
}

void ReviewPopup::onClickGo() {
    if (m_onGoListener) {
        // The listener may remove the popup, which could otherwise be destroyed during the call.
        const RefPtr<ReviewPopup> keepAlive(this);
        // Called through a copy, so the listener may set or clear m_onGoListener while it runs.
        const OnGoListener listener = m_onGoListener;
        listener();
    }
}
