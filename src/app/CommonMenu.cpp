/*
 * Makes the two menus, moves and shows them together, and turns their clicks into actions. A click
 * plays the sound, then goes to the scene's listener; only when that is unset or returns false
 * does the switch here act on the tag. The ranking and the shop share one path: with no popup
 * registered they are simply shown, otherwise the front popup is crossed out for them, provided it
 * is not in the middle of its own enter or exit action.
 */
#include "app/CommonMenu.h"

#include "app/SceneManager.h"
#include "engine/core/Director.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFNodeUtils.h"
#include "plugins/Analytics.h"
#include "plugins/PluginPlay.h"
#include "popups/BasePopup.h"

namespace {

// A cross starts with the front popup's exit; a popup still coming in or already leaving (two
// fingers in one frame: the title's credits and a menu button) would never call the cross back,
// and the popup crossed to would stay registered without ever reaching the scene.
bool canCrossFrom(const BasePopup* front) {
    return front && !front->isRunningEnterAction() && !front->isRunningExitAction();
}

} // namespace

engine::RefPtr<CommonMenu> CommonMenu::create() {
    return engine::createObject<CommonMenu>();
}

bool CommonMenu::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    setPosition(engine::Vec2(0.f, 0.f));
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    return true;
}

// The singleton is asked for only if it exists, so leaving the scene does not create a popup
// manager just to unregister from it.
void CommonMenu::onExit() {
    if (PopupManager* popups = PopupManager::getInstanceIfExists()) {
        popups->removeListener(this);
    }
    Node::onExit();
}

void CommonMenu::setTopMenu(engine::Node* parent, int zOrder) {
    if (!m_topMenu) {
        engine::RefPtr<TopMenu> menu = TopMenu::create();
        if (!menu || !parent) {
            // m_topMenu stays null here, so a later call with a parent tries again.
            return;
        }
        menu->setOnClickListener([this](TopMenu::Tag tag) { onClickTopMenu(tag); });
        parent->addChild(menu, zOrder);
        // A plain pointer is enough because the parent now owns the menu; it is valid as long as
        // the menu stays a child there.
        m_topMenu = menu.get();
    }
    m_topMenu->setLocalZOrder(zOrder);
}

void CommonMenu::setBottomMenu(engine::Node* parent, int zOrder) {
    if (!m_bottomMenu) {
        engine::RefPtr<BottomMenu> menu = BottomMenu::create();
        if (!menu || !parent) {
            return;
        }
        menu->setOnClickListener([this](BottomMenu::Tag tag) { onClickBottomMenu(tag); });
        parent->addChild(menu, zOrder);
        m_bottomMenu = menu.get();
    }
    m_bottomMenu->setLocalZOrder(zOrder);
}

void CommonMenu::setTouchEnabled(bool enabled) {
    if (m_topMenu) {
        m_topMenu->setTouchEnabled(enabled);
    }
    if (m_bottomMenu) {
        m_bottomMenu->setTouchEnabled(enabled);
    }
}

void CommonMenu::setVisible(bool visible) {
    // The menus are children of the scene, not of this node, so hiding this node alone would leave
    // them on the screen.
    Node::setVisible(visible);
    if (m_topMenu) {
        m_topMenu->setVisible(visible);
    }
    if (m_bottomMenu) {
        m_bottomMenu->setVisible(visible);
    }
}

void CommonMenu::openMenu() {
    if (m_topMenu) {
        m_topMenu->openMenu(TopMenu::SLIDE_IN_DURATION);
    }
    if (m_bottomMenu) {
        m_bottomMenu->openMenu(BottomMenu::SLIDE_IN_DURATION);
    }
}

void CommonMenu::closeMenu() {
    if (m_topMenu) {
        m_topMenu->closeMenu(TopMenu::SLIDE_OUT_DURATION);
    }
    if (m_bottomMenu) {
        m_bottomMenu->closeMenu(BottomMenu::SLIDE_OUT_DURATION);
    }
}

void CommonMenu::onClickTopMenu(TopMenu::Tag tag) {
    zanfir::ZFAudioEngine::getInstance()->playEffect(kClickSound);
    // The listener's answer decides: true ends the click here, false lets the default below run as
    // well.
    if (m_onClickTopMenuListener && m_onClickTopMenuListener(tag)) {
        return;
    }
    switch (tag) {
    case TopMenu::BACK:
    case TopMenu::CLOSE:
        if (BasePopup* front = PopupManager::getFrontPopup()) {
            front->dismissWithAction(nullptr);
        }
        break;
    case TopMenu::SETTING:
        showSettingPopup();
        break;
    // Pausing has no default; a scene that shows this button handles it in its listener, as
    // GameScene does.
    case TopMenu::PAUSE:
        break;
    }
}

void CommonMenu::onClickBottomMenu(BottomMenu::Tag tag) {
    zanfir::ZFAudioEngine::getInstance()->playEffect(kClickSound);
    if (m_onClickBottomMenuListener && m_onClickBottomMenuListener(tag)) {
        return;
    }
    switch (tag) {
    case BottomMenu::START:
        (void)SceneManager::getInstance()->replace(SceneType::GAME);
        break;
    case BottomMenu::RANKING:
        showRankingPopup(nullptr);
        break;
    case BottomMenu::RANKING_WORLD:
        showLeaderboards();
        break;
    case BottomMenu::SHOP:
        showShopPopup(nullptr);
        break;
    }
}

void CommonMenu::showSettingPopup() {
    // A kind without a factory (the settings popup before it is registered) opens nothing.
    engine::RefPtr<BasePopup> popup = PopupManager::createPopup(PopupType::SETTING);
    engine::Node* scene = SceneManager::getScene();
    if (!popup || !scene) {
        return;
    }
    // At 1010 the popup lies below the top menu, which BaseScene puts at 1020, so the top menu's
    // button stays above it and can dismiss it.
    scene->addChild(popup, kSettingPopupZOrder);
}

void CommonMenu::showLeaderboards() {
    if (zanfir::PluginPlay::isSignedIn()) {
        zanfir::PluginPlay::showAllLeaderboards();
    } else {
        zanfir::PluginPlay::signIn(true);
    }
}

void CommonMenu::showRankingPopup(PopupManager::Callback callback) {
    if (PopupManager::getPopupCount() == 0) {
        (void)PopupManager::getInstance()->show(callback, PopupType::RANKING);
        return;
    }
    BasePopup* front = PopupManager::getFrontPopup();
    if (!canCrossFrom(front)) {
        return;
    }
    engine::RefPtr<BasePopup> ranking = PopupManager::createPopup(PopupType::RANKING);
    if (!ranking) {
        return;
    }
    // The callback below holds this reference, so the popup that was in front stays alive while
    // the ranking covers it and can be brought back afterwards.
    engine::RefPtr<BasePopup> frontRef(front);
    BasePopup* rankingPopup = ranking.get();
    PopupManager::getInstance()->cross(
        [callback, frontRef, rankingPopup](BasePopup* popup, PopupEventType type) {
            if (callback) {
                callback(popup, type);
            }
            // Runs when the ranking itself has finished leaving. If another popup has come to the
            // front meanwhile, for example the shop crossed to from the ranking, the old popup
            // must not enter on top of it.
            if (popup == rankingPopup && type == PopupEventType::EXIT_ACTION_FINISHED &&
                PopupManager::getFrontPopup() == rankingPopup) {
                BasePopup* back = frontRef.get();
                // The enter time scale is put back to 1 only after this return has played, so the
                // return itself runs at whatever scale the popup had.
                back->runEnterAction([back] { back->setEnterTimeScale(1.f); });
            }
        },
        front, ranking.get(), nullptr);
}

void CommonMenu::showShopPopup(PopupManager::Callback callback) {
    // Logged before the checks below, so a click that opens nothing because the front popup is
    // still moving is counted too.
    zanfir::firebase::Analytics::logEvent(kShopEvent);
    if (PopupManager::getPopupCount() == 0) {
        (void)PopupManager::getInstance()->show(callback, PopupType::SHOP);
        return;
    }
    BasePopup* front = PopupManager::getFrontPopup();
    if (!canCrossFrom(front)) {
        return;
    }
    engine::RefPtr<BasePopup> shop = PopupManager::createPopup(PopupType::SHOP);
    if (!shop) {
        return;
    }
    // Null when no game-over popup is registered; it is handed to the cross as its last argument,
    // where the ranking passes null.
    BasePopup* back = PopupManager::getPopup(PopupType::GAME_OVER);
    PopupManager::getInstance()->cross(
        [callback](BasePopup* popup, PopupEventType type) {
            if (callback) {
                callback(popup, type);
            }
            // A ranking that was crossed out for the shop is dismissed once its exit action ends.
            // Other popups are left as they are, so a game-over popup is not dismissed here.
            if (popup->getType() == PopupType::RANKING && type == PopupEventType::EXIT_ACTION_FINISHED) {
                popup->dismiss();
            }
        },
        front, shop.get(), back);
}

bool CommonMenu::isTopMenuVisible() const {
    return m_topMenu && m_topMenu->isVisible();
}

int CommonMenu::getSelectedRightMenu() const {
    // Popups may ask before the top menu is made; they then get kNone instead of a tag.
    return m_topMenu ? m_topMenu->getSelectedRightMenu() : kNone;
}

void CommonMenu::setRightMenu(int tag, float duration) {
    if (m_topMenu) {
        m_topMenu->setRightMenu(static_cast<TopMenu::Tag>(tag), duration);
    }
}
