/*
 * Shows one character on a sliding panel and waits for its OK button. init() stores the character,
 * initContentView() builds the pictures from its ids and animation frames, and OK starts the exit
 * through dismissWithAction(). Both slides call their finished hook before the caller's callback,
 * so the popup has settled its own state by the time its owner hears of it.
 */
#include "popups/GetCharacterPopup.h"

#include "app/PopupManager.h"
#include "engine/core/Director.h"
#include "framework/ZFAnimationSprite.h"
#include "framework/ZFAudioEngine.h"
#include "popups/PopupAssets.h"

using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr const char* kPanelFile = "images/game/TUK_popup_bg_get.png";
constexpr const char* kTitleFile = "images/game/TUK_popup_title_get.png";
constexpr const char* kOkFile = "images/game/btn_ok.png";
const Vec2 kFigureOffset(39.f, -26.f);

} // namespace

RefPtr<GetCharacterPopup> GetCharacterPopup::create(const Character& character) {
    RefPtr<GetCharacterPopup> popup(new GetCharacterPopup());
    return popup->init(character) ? popup : nullptr;
}

void GetCharacterPopup::registerFactory() {
    // The lambda captures nothing and hands back a BasePopup, so the manager needs no knowledge of
    // this class; a failed init reaches it as null.
    PopupManager::getInstance()->setGetCharacterPopupFactory(
        [](const Character& character) -> engine::RefPtr<BasePopup> { return create(character); });
}

bool GetCharacterPopup::init(Character character) {
    // Stored before the base init, since initContentView() reads the ids and frames from it.
    m_character = std::move(character);
    setSwitchesTopMenu(false);
    return PanelPopup::init();
}

// Names BasePopup directly, stepping over PanelPopup's own version.
void GetCharacterPopup::initBackgroundView() {
    // The popup manager dims the screen once for the whole sequence.
    BasePopup::initBackgroundView();
}

void GetCharacterPopup::initContentView() {
    PanelPopup::initContentView();
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* panel =
        makePanel(kPanelFile, Vec2(window.width / 2.f, window.height / 2.f + kPanelRaise));
    // Everything below hangs on the panel; without it the content stays empty and getOkButton()
    // returns null.
    if (!panel) {
        return;
    }
    const engine::Size size = panel->getContentSize();
    const Vec2 centre = panelCentre();
    addToPanel(kTitleFile, Vec2(centre.x, size.height - kTitleFromTop));
    // Pack "p1" with character "c2" gives character/p1/c2_name.png.
    addToPanel("character/" + m_character.packId + "/" + m_character.charId + "_name.png",
               Vec2(centre.x, centre.y + kNameRaise));
    if (RefPtr<zanfir::ZFAnimationSprite> figure =
            zanfir::ZFAnimationSprite::create(m_character.idleAnims, kFrameDelay)) {
        figure->setAnchorPoint(Vec2(0.5f, 0.5f));
        figure->setPosition(centre + kFigureOffset);
        panel->addChild(figure);
        figure->runAnimation();
    }
    RefPtr<zanfir::ZFButton> ok = zanfir::ZFButton::create(kOkFile);
    if (ok) {
        ok->setZoomScale(kOkZoom);
        ok->setAnchorPoint(Vec2(0.5f, 0.5f));
        ok->setPosition(centre.x, kOkY);
        ok->setOnClickListener([this](engine::Node*) {
            (void)zanfir::ZFAudioEngine::getInstance()->playEffect(kClickSound);
            dismissWithAction(nullptr);
        });
        panel->addChild(ok);
        // A plain pointer: the panel holds the reference.
        m_ok = ok.get();
    }
}

void GetCharacterPopup::runEnterAction(float duration, OnFinished callback) {
    // Passes a copy of the callback, so it has to precede the move below. The base gets the
    // duration as given; the time scale is applied to the slide.
    BasePopup::runEnterAction(duration, callback);
    runSlideInAction(
        [this, callback = std::move(callback)] {
            onEnterActionFinished();
            finishWith(callback);
        },
        duration * getEnterTimeScale());
}

void GetCharacterPopup::runEnterAction(OnFinished callback) {
    runEnterAction(kEnterDuration, std::move(callback));
}

void GetCharacterPopup::runExitAction(float duration, OnFinished callback) {
    BasePopup::runExitAction(duration, callback);
    runSlideOutAction(
        [this, callback = std::move(callback)] {
            onExitActionFinished();
            finishWith(callback);
        },
        duration * getExitTimeScale());
}

void GetCharacterPopup::runExitAction(OnFinished callback) {
    runExitAction(kExitDuration, std::move(callback));
}

void GetCharacterPopup::onEnterActionFinished() {
    PanelPopup::onEnterActionFinished();
    // Added once the panel has arrived; with a null handler a tap has nothing to call.
    addTouchCatchers(nullptr);
}
