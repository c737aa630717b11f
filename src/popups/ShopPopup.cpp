/*
 * Shows one character of one package at a time and lets the player step through them, select one
 * or watch a video to unlock it. The pager hands over a package through onPackageChanged(), which
 * copies it and starts at character 0; setCharacter() then moves the index and refreshes the large
 * view and the button row. The character listener added in onEnter() and the ad listener made in
 * showAd() both have this popup as their target, and onExit() removes them by it, because their
 * callbacks use the popup.
 */
#include "popups/ShopPopup.h"

#include "app/BottomMenu.h"
#include "app/CommonMenu.h"
#include "app/PopupManager.h"
#include "app/SceneManager.h"
#include "app/TopMenuSwitch.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "framework/ZFActionHelper.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFDirector.h"
#include "framework/ZFNodeUtils.h"
#include "plugins/AdsHelper.h"
#include "plugins/Analytics.h"
#include "popups/CommonLoadingBar.h"
#include "popups/PopupAssets.h"
#include "popups/PopupPictures.h"

#include <algorithm>
#include <climits>

using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr const char* kLeftFile = "images/game/TUK_btn_left.png";
constexpr const char* kRightFile = "images/game/TUK_btn_right.png";
constexpr const char* kSelectFile = "images/game/TUK_btn_shop_select.png";
constexpr const char* kPlayMovieFile = "images/game/TUK_btn_shop_play_movie.png";
constexpr const char* kPlayMovieDisabledFile = "images/game/TUK_btn_shop_play_movie_dis.png";
constexpr const char* kSelectEvent = "character_select";
constexpr const char* kViewAdsClickEvent = "character_view_ads_click";
constexpr const char* kVideoFailedEvent = "debug_continue_rewarded_ad";

} // namespace

RefPtr<ShopPopup> ShopPopup::create() {
    return engine::createObject<ShopPopup>();
}

void ShopPopup::registerFactory() {
    PopupManager::getInstance()->setPopupFactory(PopupType::SHOP,
                                                 []() -> engine::RefPtr<BasePopup> { return create(); });
}

bool ShopPopup::init() {
    // The manager and the first package are set before the base init, so an overridden hook run
    // from there finds them filled. An empty order falls back to package 0.
    m_characterManager = CharacterManager::getInstance();
    const std::vector<std::string> order = m_characterManager->getPackageOrder();
    m_package =
        order.empty() ? m_characterManager->getPackage(0) : m_characterManager->getPackage(order.front());
    if (!BasePopup::init()) {
        return false;
    }
    schedule([this](float) { updateViewAdsButton(); }, kCheckAdLoadedInterval, kCheckAdLoadedKey);
    m_keyListener = engine::KeyboardListener::create();
    m_keyListener->onKeyPressed = [this](engine::KeyCode key) { (void)onKeyPressed(key); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        m_keyListener.get(), this);
    return true;
}

void ShopPopup::initBackgroundView() {
    BasePopup::initBackgroundView();
    m_bottomMenu = zanfir::ZFNodeUtils::createZeroSizeNode();
    // The row starts 180 below its resting place: a button at height 100 in it sits at -80 until
    // slideMenus() brings the row to 0.
    m_bottomMenu->setPosition(0.f, kBottomMenuAway);
    addChild(m_bottomMenu);
    const float centreX = popup_pictures::winSize().width / 2.f;
    addBottomButton(kLeftFile, LEFT, centreX - kSideButtonX, true);
    addBottomButton(kRightFile, RIGHT, centreX + kSideButtonX, true);
    // SELECT, PLAY_MOVIE and the greyed picture share one spot, so no two of them may be visible
    // together. updateBottomMenu() keeps to that.
    addBottomButton(kSelectFile, SELECT, centreX, true);
    addBottomButton(kPlayMovieFile, PLAY_MOVIE, centreX, false);
    if (RefPtr<engine::Sprite> disabled = engine::Sprite::create(kPlayMovieDisabledFile)) {
        disabled->setAnchorPoint(Vec2(0.5f, 0.5f));
        disabled->setPosition(centreX, kButtonY);
        disabled->setVisible(false);
        m_bottomMenu->addChild(disabled, 0, PLAY_MOVIE_DISABLED);
    }
}

// If no button can be made, the row simply lacks that tag, which is why users of getBottomButton()
// check for null. The tag also tells onClick() what was pressed.
void ShopPopup::addBottomButton(const char* file, ButtonTag tag, float x, bool visible) {
    RefPtr<zanfir::ZFButton> button = zanfir::ZFButton::create(file);
    if (!button) {
        return;
    }
    button->setZoomScale(kButtonZoom);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(x, kButtonY);
    button->setVisible(visible);
    button->setOnClickListener([this](engine::Node* node) { onClick(node); });
    m_bottomMenu->addChild(button, 0, tag);
}

engine::Node* ShopPopup::getBottomButton(ButtonTag tag) const {
    return m_bottomMenu ? m_bottomMenu->getChildByTag(tag) : nullptr;
}

void ShopPopup::initContentView() {
    BasePopup::initContentView();
    m_navigator = PackageNavigator::create();
    // onPackageChanged() uses m_bottomMenu and m_characterView, so the background must be built
    // already and no package may change until the view below exists.
    m_navigator->setOnPackageChangedListener([this](Package package) { onPackageChanged(package); });
    addContentChild(m_navigator, 0);
    m_characterView = CharacterView::create();
    addContentChild(m_characterView, 0);
}

void ShopPopup::onEnter() {
    BasePopup::onEnter();
    // The callback redraws the view and the row before announcing anything, since the unlocked
    // character may be the one on show and then needs SELECT.
    RefPtr<CharacterListener> listener = CharacterListener::create(this);
    listener->onCharacterUnlocked = [this](std::vector<Character> characters) {
        m_characterView->updateSelf();
        updateBottomMenu();
        PopupManager::getInstance()->showGetCharacterPopup(characters);
    };
    m_characterManager->addListener(listener.get());
}

void ShopPopup::onExit() {
    if (CharacterManager* characters = CharacterManager::getInstanceIfExists()) {
        characters->removeListener(this);
    }
    if (zanfir::AdsHelper* ads = zanfir::AdsHelper::getInstanceIfExists()) {
        if (zanfir::AdsEventDispatcher* dispatcher = ads->getEventDispatcher()) {
            dispatcher->removeListener(this);
        }
    }
    BasePopup::onExit();
}

// The index is clamped to the package, so it cannot read past the end: index 5 of 3 characters
// gives the last one, at 2. An empty package gives a default Character.
Character ShopPopup::getCharacter() const {
    if (m_package.characters.empty()) {
        return {};
    }
    const int count = static_cast<int>(m_package.characters.size());
    return m_package.characters[static_cast<std::size_t>(std::clamp(m_characterIndex, 0, count - 1))];
}

// An index outside the package lands on the opposite end: with 3 characters, -1 gives 2 and 3
// gives 0. It is not a modulo, as 7 gives 0 too.
void ShopPopup::setCharacter(int index) {
    const int count = static_cast<int>(m_package.characters.size());
    if (count == 0) {
        m_characterIndex = 0;
    } else if (index < 0) {
        m_characterIndex = count - 1;
    } else if (index >= count) {
        m_characterIndex = 0;
    } else {
        m_characterIndex = index;
    }
    m_characterView->setCharacter(getCharacter());
    updateBottomMenu();
}

// Hides first and shows second, so at most one centre button remains. A locked character whose
// unlock type is not VIEW_ADS gets none, nor does a package with an empty packId.
void ShopPopup::updateBottomMenu() {
    for (ButtonTag tag : {SELECT, PLAY_MOVIE, PLAY_MOVIE_DISABLED}) {
        if (engine::Node* node = getBottomButton(tag)) {
            node->setVisible(false);
        }
    }
    if (m_package.packId.empty()) {
        return;
    }
    const Character character = getCharacter();
    if (m_characterManager->isCharacterUnlocked(character.charId)) {
        if (engine::Node* select = getBottomButton(SELECT)) {
            select->setVisible(true);
        }
    } else if (character.unlockType == PackageDB::VIEW_ADS) {
        updateViewAdsButton();
    }
}

void ShopPopup::updateViewAdsButton() {
    const Character character = getCharacter();
    // The timer calls this whatever is on show. Without these checks it would lay a video button
    // over SELECT for an unlocked character, or offer a video for one that videos do not unlock.
    if (m_package.packId.empty() || character.charId.empty() || character.unlockType != PackageDB::VIEW_ADS ||
        m_characterManager->isCharacterUnlocked(character.charId)) {
        return;
    }
    const bool loaded = zanfir::AdsHelper::isRewardedVideoLoaded();
    if (engine::Node* button = getBottomButton(PLAY_MOVIE)) {
        button->setVisible(loaded);
    }
    if (engine::Node* image = getBottomButton(PLAY_MOVIE_DISABLED)) {
        image->setVisible(!loaded);
    }
}

void ShopPopup::onPackageChanged(const Package& package) {
    m_package = package;
    if (!m_package.packId.empty()) {
        setCharacter(0);
        m_bottomMenu->setVisible(true);
        return;
    }
    // An empty packId means there is no package to show: the view gets an empty character and the
    // whole row goes, arrows included.
    m_characterIndex = 0;
    m_characterView->setCharacter(Character());
    m_bottomMenu->setVisible(false);
}

void ShopPopup::onClick(engine::Node* button) {
    const int tag = button ? button->getTag() : -1;
    if (tag != PLAY_MOVIE) {
        (void)zanfir::ZFAudioEngine::getInstance()->playEffect(kClickSound);
    }
    switch (tag) {
    case LEFT:
        setCharacter(m_characterIndex - 1);
        break;
    case RIGHT:
        setCharacter(m_characterIndex + 1);
        break;
    case SELECT: {
        const Character character = getCharacter();
        if (character.charId != m_characterManager->getSelectedCharacter().charId) {
            zanfir::firebase::Analytics::logEvent(kSelectEvent,
                                                  zanfir::ZFValueMap{{"char_id", character.charId}});
        }
        // Selecting or dismissing may release the other references to this popup; this one keeps
        // it alive until the case is done.
        const RefPtr<ShopPopup> keepAlive(this);
        m_characterManager->setSelected(character.charId);
        dismissWithAction(nullptr);
        break;
    }
    case PLAY_MOVIE:
        zanfir::firebase::Analytics::logEvent(kViewAdsClickEvent,
                                              zanfir::ZFValueMap{{"char_id", getCharacter().charId}});
        showAd();
        break;
    default:
        break;
    }
}

void ShopPopup::showAd() {
    // The button's state may be up to a second old, so loading is checked again at the tap.
    if (!zanfir::AdsHelper::isRewardedVideoLoaded()) {
        return;
    }
    RefPtr<CommonLoadingBar> loading = CommonLoadingBar::create();
    if (loading) {
        loading->setUIDelay(kLoadingUIDelay);
        loading->show(INT_MAX);
    }
    // Copied now, so the reward goes to the character whose video was started, even if another is
    // on show when it closes.
    const Character character = getCharacter();
    RefPtr<zanfir::RewardedVideoAdListener> listener = zanfir::RewardedVideoAdListener::create();
    // The closing callback needs the listener itself. Capturing a RefPtr there would make the
    // listener own itself and never be freed, hence the plain pointer.
    zanfir::RewardedVideoAdListener* raw = listener.get();
    listener->setTarget(this);
    listener->onAdFailedToLoad = [this, loading](int) {
        zanfir::firebase::Analytics::logEvent(kVideoFailedEvent);
        // Nothing plays: the loading bar must not stay over the shop.
        if (loading) {
            loading->dismissWithDelay(0.f);
        }
        updateViewAdsButton();
    };
    listener->onAdOpened = [loading] {
        if (loading) {
            loading->dismissWithDelay(0.f);
        }
    };
    listener->onAdClosed = [this, raw, character] {
        const RefPtr<ShopPopup> keepAlive(this);
        // Without a reward only the button is refreshed. With one, the view is submitted and
        // committed first, so that updateSelf() redraws after the progress has been handed in.
        if (raw->isRewarded()) {
            m_characterManager->submit(PackageDB::VIEW_ADS, 1, character.charId);
            (void)m_characterManager->commit(character.packId);
            m_characterView->updateSelf();
        }
        updateViewAdsButton();
    };
    zanfir::AdsHelper::showRewardedVideo(listener.get());
}

bool ShopPopup::onKeyPressed(engine::KeyCode key) {
    // Keys do nothing while another popup is in front or this one is sliding, so they cannot act
    // on a half-placed shop.
    if (PopupManager::getFrontPopup() != this || isRunningEnterAction() || isRunningExitAction() ||
        engine::Director::getInstance()->isAnimationStopped()) {
        return false;
    }
    switch (key) {
    case engine::KeyCode::Left:
        m_navigator->turnPage(-1);
        return true;
    case engine::KeyCode::Right:
        m_navigator->turnPage(1);
        return true;
    case engine::KeyCode::Enter:
    case engine::KeyCode::Space: {
        engine::Node* select = getBottomButton(SELECT);
        // SELECT is hidden for a locked character, and its row for an empty package, so a key
        // cannot select what a finger could not.
        if (!select || !zanfir::ZFNodeUtils::hasVisibleParents(select)) {
            return false;
        }
        zanfir::ZFNodeUtils::pressLikeAFinger(select);
        return true;
    }
    default:
        return false;
    }
}

void ShopPopup::runEnterAction(OnFinished callback) {
    runEnterAction(SLIDE_IN_DURATION, std::move(callback));
}

void ShopPopup::runExitAction(OnFinished callback) {
    runExitAction(SLIDE_OUT_DURATION, std::move(callback));
}

namespace {

// The offset that lifts the background's bottom edge to the top of the window: with a height of
// 1280 and the edge at 300 it is 980. Without a background it is the full height.
Vec2 aboveScreen(const CharacterView* view) {
    const engine::Sprite* bg = view ? view->getBackground() : nullptr;
    const float bottom = bg ? bg->getBoundingBoxInWorld().getMinY() : 0.f;
    return {0.f, popup_pictures::winSize().height - bottom};
}

} // namespace

void ShopPopup::runEnterAction(float duration, OnFinished callback) {
    const float t = duration * getEnterTimeScale();
    BasePopup::runEnterAction(t, callback);
    runSlideEnterAction(t, std::move(callback), aboveScreen(m_characterView.get()));
    slideMenus(true, t);
}

void ShopPopup::runExitAction(float duration, OnFinished callback) {
    const float t = duration * getExitTimeScale();
    BasePopup::runExitAction(t, callback);
    runSlideExitAction(t, std::move(callback), aboveScreen(m_characterView.get()));
    slideMenus(false, t);
}

void ShopPopup::slideMenus(bool in, float t) {
    // The outgoing row moves first and the incoming one waits for the same share, so they do not
    // cross. With t = 0.3 each takes 0.135 s and both are done at 0.27 s, within the popup's own
    // slide.
    const float share = t * kMenuShare;
    if (TopMenuSwitch* menu = TopMenuSwitch::find(this)) {
        menu->setRightMenu(in ? TopMenuSwitch::kBack : TopMenuSwitch::kSetting, t);
    }
    CommonMenu* common = SceneManager::getCommonMenu();
    BottomMenu* bottom = common ? common->getBottomMenu() : nullptr;
    const Vec2 away(0.f, kBottomMenuAway);
    if (in) {
        if (bottom) {
            bottom->closeMenu(share);
        }
        engine::Node* own = m_bottomMenu.get();
        zanfir::ZFDirector::postDelayed(
            this,
            [own, away, share] { zanfir::ZFActionHelper::runMoveAction(own, away, Vec2(), share, true); },
            share, false);
        return;
    }
    zanfir::ZFActionHelper::runMoveAction(m_bottomMenu.get(), Vec2(), away, share, true);
    zanfir::ZFDirector::postDelayed(
        this,
        [share] {
            // Looked up when the delay ends rather than captured, because the common menu may have
            // changed or gone by then.
            CommonMenu* menu = SceneManager::getCommonMenu();
            if (BottomMenu* bar = menu ? menu->getBottomMenu() : nullptr) {
                bar->openMenu(share);
            }
        },
        share, false);
}
