/*
 * Asks whether to quit as a round of rock, paper, scissors. initContentView() draws a random sign
 * and gives the quit button the sign that beats it and the close button the one that loses to it,
 * on randomly chosen sides. Quitting is handed to the listener, while closing just dismisses the
 * popup. Once the entrance has finished, the touch catchers dismiss it too.
 */
#include "popups/ExitAlertPopup.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/platform/Random.h"
#include "framework/EffectSprite.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFNodeUtils.h"
#include "popups/PopupAssets.h"
#include "rules/TUKRule.h"

#include <utility>

using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr const char* kPanelFile = "images/game/TUK_popup_bg_give_up.png";
constexpr const char* kTitleFile = "images/game/TUK_popup_title_give_up.png";
constexpr float kTitleOffsetY = 210.f;
constexpr float kIconOffsetY = 41.f;
constexpr float kChoiceOffsetX = 128.f;
constexpr float kChoiceOffsetY = -172.f;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseHalfPeriod = 0.5f;

const char* iconPicture(TUKType type) {
    switch (type) {
    case SCISSORS:
        return "images/game/TUK_icon_scissors.png";
    case PAPER:
        return "images/game/TUK_icon_paper.png";
    // Rock has no case of its own, so any value other than scissors or paper also gets the rock
    // picture.
    default:
        return "images/game/TUK_icon_rock.png";
    }
}

const char* signButtonPicture(TUKType type) {
    switch (type) {
    case SCISSORS:
        return "images/game/TUK_btn_scissors_quit.png";
    case PAPER:
        return "images/game/TUK_btn_paper_quit.png";
    default:
        return "images/game/TUK_btn_rock_quit.png";
    }
}

} // namespace

RefPtr<ExitAlertPopup> ExitAlertPopup::create() {
    return engine::createObject<ExitAlertPopup>();
}

// For a rock icon the winning type is paper, so the quit button shows paper. closePicture() goes
// one step further, from paper to scissors, which rock beats.
const char* ExitAlertPopup::quitPicture(TUKType icon) {
    return signButtonPicture(TUKRule::getWinningType(icon));
}

const char* ExitAlertPopup::closePicture(TUKType icon) {
    // What beats the sign that beats the icon loses to the icon.
    return signButtonPicture(TUKRule::getWinningType(TUKRule::getWinningType(icon)));
}

void ExitAlertPopup::onEnter() {
    PanelPopup::onEnter();
    runEnterAction(nullptr);
}

void ExitAlertPopup::initContentView() {
    PanelPopup::initContentView();
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    // Everything below is placed on the panel, so without one no icon or buttons are made.
    if (!makePanel(kPanelFile, Vec2(window.width / 2.f, window.height / 2.f))) {
        return;
    }
    const Vec2 centre = panelCentre();
    addToPanel(kTitleFile, Vec2(centre.x, centre.y + kTitleOffsetY));

    engine::Random* random = engine::Random::getInstance();
    // The remainder gives 0, 1 or 2, one for each sign; both button pictures are derived from this
    // one draw.
    m_iconType = static_cast<TUKType>(random->next() % 3);
    addToPanel(iconPicture(m_iconType), Vec2(centre.x, centre.y + kIconOffsetY));

    Vec2 quitSpot(centre.x - kChoiceOffsetX, centre.y + kChoiceOffsetY);
    Vec2 closeSpot(centre.x + kChoiceOffsetX, centre.y + kChoiceOffsetY);
    // The spots lie 128 to either side of the centre and 172 below it. One of the two draws swaps
    // them, so the side does not tell which button quits; the sign does.
    if (random->nextInt(0, 1) == 1) {
        std::swap(quitSpot, closeSpot);
    }

    RefPtr<zanfir::ZFButton> quit = zanfir::ZFButton::create(quitPicture(m_iconType));
    if (quit) {
        quit->setZoomScale(0.f);
        quit->setPosition(quitSpot);
        // One pulse takes 0.5 s up to 1.1 and 0.5 s back to 1. The close button gets no such
        // action and stays still.
        quit->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(kPulseHalfPeriod, kPulseScale),
                                     engine::ScaleTo::create(kPulseHalfPeriod, 1.f))));
        quit->setOnClickListener([this](engine::Node*) { onClickQuit(); });
        getPanel()->addChild(quit);
        m_quitButton = quit.get();
    }

    RefPtr<zanfir::EffectSprite> sign = zanfir::EffectSprite::create(closePicture(m_iconType));
    RefPtr<engine::Widget> close = engine::Widget::create();
    close->setTouchEnabled(true);
    close->setAnchorPoint(Vec2(0.5f, 0.5f));
    close->setPosition(closeSpot);
    if (sign) {
        const engine::Size size = sign->getContentSize();
        // The plain widget takes its touch area from the picture, so the whole sign can be tapped.
        close->setContentSize(size);
        sign->setAnchorPoint(Vec2(0.5f, 0.5f));
        // A child's position is measured from the widget's lower left corner, so half the size
        // centres the sign.
        sign->setPosition(size.width / 2.f, size.height / 2.f);
        close->addChild(sign);
    }
    close->setClickCallback([this](engine::Widget*) { onClickClose(); });
    getPanel()->addChild(close);
    m_closeButton = close.get();
}

void ExitAlertPopup::onEnterActionFinished() {
    PanelPopup::onEnterActionFinished();
    // Added after the entrance, so a stray tap while the panel is still arriving does not dismiss
    // it through them.
    addTouchCatchers([this] { dismissWithAction(nullptr); });
}

void ExitAlertPopup::onClickQuit() {
    (void)zanfir::ZFAudioEngine::getInstance()->playEffect(kClickSound);
    // The popup does not dismiss itself here; what follows is up to the listener, and without one
    // a click just plays the sound.
    if (m_onExitAppListener) {
        // The listener may remove the popup or replace itself, so both the popup and the function
        // are held for the call.
        const RefPtr<ExitAlertPopup> keepAlive(this);
        const OnExitAppListener listener = m_onExitAppListener;
        listener();
    }
}

void ExitAlertPopup::onClickClose() {
    (void)zanfir::ZFAudioEngine::getInstance()->playEffect(kClickSound);
    dismissWithAction(nullptr);
}
