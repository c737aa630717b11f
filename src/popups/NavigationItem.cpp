/*
 * Builds one page of the shop pager as a small tree of nodes. The title bar and its label hang on
 * the widget itself, while the arrows and the unlocked mark hang on the bar and are placed in its
 * coordinates. After init, just opacity, visibility, touch and running actions change. Between
 * onEnter and onExit the item listens to CharacterManager, and PackageNavigator fades the arrows
 * as the pages scroll.
 */
#include "popups/NavigationItem.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/Label.h"
#include "framework/ZFNodeUtils.h"
#include "player/CharacterManager.h"
#include "popups/PopupPictures.h"

#include <algorithm>

using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr const char* kTitleFile = "images/game/TUK_popup_bg_shop_pack_title.png";
constexpr const char* kArrowFile = "images/game/icon_shop_pack_title_navi.png";
constexpr const char* kUnlockedMarkFile = "images/game/TUK_sub_title_purple.png";
constexpr const char* kTitleFont = "fonts/Sabo-Filled.otf";
constexpr float kTitleFontSize = 56.f;
constexpr float kTitleRaise = 5.f;
constexpr engine::Color4B kTitleColor(70, 70, 70, 255);
// Measured from the bar's centre to the right arrow; the left one uses the same y and the negated
// x.
const Vec2 kArrowOffset(242.f, 6.f);
constexpr float kUnlockedMarkRaise = 88.f;

} // namespace

RefPtr<NavigationItem> NavigationItem::create(const Package& package) {
    return engine::createObject<NavigationItem>(package);
}

bool NavigationItem::init(const Package& package) {
    if (!Widget::init()) {
        return false;
    }
    m_package = package;
    const engine::Size window = popup_pictures::winSize();
    m_title = engine::Sprite::create(kTitleFile);
    // Without the picture an empty sprite takes its place, because the size is read from it and
    // the arrows and mark need it as their parent.
    if (!m_title) {
        m_title = engine::Sprite::create();
    }
    const engine::Size bar = m_title->getContentSize();
    setContentSize(engine::Size(window.width, bar.height));
    const Vec2 centre(window.width / 2.f, bar.height / 2.f);
    m_title->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_title->setPosition(centre);
    addChild(m_title);

    m_titleText = m_package.packId.empty() ? kComingSoonText : m_package.name;
    RefPtr<engine::Label> label =
        engine::Label::create(m_titleText, kTitleFont, kTitleFontSize, engine::Size(),
                              engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(centre.x, centre.y + kTitleRaise);
    label->setTextColor(kTitleColor);
    addChild(label);

    const Vec2 barCentre(bar.width / 2.f, bar.height / 2.f);
    for (ArrowType type : {ArrowType::LEFT, ArrowType::RIGHT}) {
        RefPtr<engine::Sprite> arrow = engine::Sprite::create(kArrowFile);
        if (!arrow) {
            continue;
        }
        // With a bar 600 wide, the centre is 300, so the left arrow stands at x = 58 and the right
        // one at x = 542.
        const float side = type == ArrowType::LEFT ? -1.f : 1.f;
        arrow->setAnchorPoint(Vec2(0.5f, 0.5f));
        arrow->setPosition(barCentre.x + side * kArrowOffset.x, barCentre.y + kArrowOffset.y);
        if (type == ArrowType::LEFT) {
            // One picture serves both sides, mirrored here for the left.
            arrow->setScaleX(-1.f);
        }
        m_title->addChild(arrow);
        // A side whose picture failed to load has no entry, so getArrow returns null for it and
        // showArrow and hideArrow do nothing.
        m_arrows[type] = arrow;
    }

    // An empty id leaves m_unlockedMark null, which is why the listener in onEnter tests it.
    if (!m_package.packId.empty()) {
        m_unlockedMark = engine::Sprite::create(kUnlockedMarkFile);
        if (m_unlockedMark) {
            m_unlockedMark->setAnchorPoint(Vec2(0.5f, 0.5f));
            m_unlockedMark->setPosition(barCentre.x, barCentre.y + kUnlockedMarkRaise);
            m_unlockedMark->setVisible(CharacterManager::getInstance()->isPackageUnlocked(m_package.packId));
            m_title->addChild(m_unlockedMark, -1);
        }
    }
    setTouchEnabled(true);
    return true;
}

NavigationItem::~NavigationItem() {
    if (CharacterManager* characters = CharacterManager::getInstanceIfExists()) {
        characters->removeListener(this);
    }
}

void NavigationItem::onEnter() {
    Widget::onEnter();
    RefPtr<CharacterListener> listener = CharacterListener::create(this);
    // The notification carries a list of packages, so the item looks for its own id in it. The
    // extra test for an empty id keeps a "COMING SOON" page from matching an entry whose id is
    // empty too.
    listener->onPackageUnlocked = [this](std::vector<Package> packages) {
        const bool mine = std::any_of(packages.begin(), packages.end(),
                                      [this](const Package& p) { return p.packId == m_package.packId; });
        if (!mine || m_package.packId.empty()) {
            return;
        }
        if (m_unlockedMark) {
            m_unlockedMark->setVisible(true);
        }
        setTouchEnabled(false);
    };
    // The listener was created with this item as its key and its callback holds a plain pointer to
    // it, so it must be removed under the same key before the item is gone. Both onExit and the
    // destructor do that.
    CharacterManager::getInstance()->addListener(listener.get());
}

void NavigationItem::onExit() {
    if (CharacterManager* characters = CharacterManager::getInstanceIfExists()) {
        characters->removeListener(this);
    }
    Widget::onExit();
}

engine::Sprite* NavigationItem::getArrow(ArrowType type) const {
    const auto it = m_arrows.find(type);
    return it == m_arrows.end() ? nullptr : it->second.get();
}

void NavigationItem::showArrow(ArrowType type) {
    if (engine::Sprite* arrow = getArrow(type)) {
        // A fade still running the other way would go on changing the opacity, so it is stopped
        // first.
        arrow->stopAllActions();
        arrow->runAction(engine::FadeIn::create(kArrowFadeDuration));
    }
}

void NavigationItem::hideArrow(ArrowType type) {
    if (engine::Sprite* arrow = getArrow(type)) {
        arrow->stopAllActions();
        arrow->runAction(engine::FadeOut::create(kArrowFadeDuration));
    }
}

// The immediate form sets the opacity to 0 without an action; PackageNavigator uses it while
// building, so that a later showArrow has something to fade in.
void NavigationItem::hideArrows(bool animated) {
    for (auto& [type, arrow] : m_arrows) {
        if (animated) {
            hideArrow(type);
        } else {
            arrow->stopAllActions();
            arrow->setOpacity(0);
        }
    }
}
