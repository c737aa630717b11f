#include "app/BottomMenu.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "framework/ZFActionHelper.h"
#include "framework/ZFDirector.h"
#include "framework/ZFNodeUtils.h"

engine::RefPtr<BottomMenu> BottomMenu::create() {
    return engine::createObject<BottomMenu>();
}

std::string BottomMenu::picturePath(const std::string& name) {
    return (zanfir::ZFDirector::isPadResolution() ? "images/game/ipad/" : "images/game/") + name;
}

bool BottomMenu::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    setPosition(engine::Vec2(0.f, 0.f));
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    initBg();
    initMenu();
    setTouchEnabled(true);
    setRankingButton(RANKING);
    return true;
}

void BottomMenu::initBg() {
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    m_touchBlocker = engine::Widget::create();
    m_touchBlocker->setTouchEnabled(true);
    m_touchBlocker->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    m_touchBlocker->setPosition(window.width / 2.f, 0.f);
    m_touchBlocker->setContentSize(engine::Size(window.width, kBlockerHeight));
    addChild(m_touchBlocker, kBlockerZOrder);
}

void BottomMenu::initMenu() {
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    const bool pad = zanfir::ZFDirector::isPadResolution();
    addButton(START, "TUK_btn_start.png", {0.5f, 0.5f}, {width / 2.f, kButtonY});
    addButton(RANKING, "TUK_btn_ranking.png", {0.f, 0.5f}, {kSideMargin, kButtonY});
    addButton(RANKING_WORLD, pad ? "TUK_btn_ranking_world_bottom.png" : "TUK_btn_ranking_world.png",
              {0.f, 0.5f}, {kSideMargin, kButtonY});
    addButton(SHOP, "TUK_btn_shop.png", {1.f, 0.5f}, {width - kSideMargin, kButtonY});
}

void BottomMenu::addButton(Tag tag, const std::string& picture, const engine::Vec2& anchor,
                           const engine::Vec2& position) {
    engine::RefPtr<zanfir::ZFButton> button = zanfir::ZFButton::create(picturePath(picture));
    if (!button) {
        return;
    }
    button->setTag(tag);
    button->setZoomScale(kButtonZoomScale);
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    button->setOnClickListener([this](engine::Node* node) { onClick(node); });
    addChild(button);
    m_buttons[tag] = button.get();
}

zanfir::ZFButton* BottomMenu::getButton(Tag tag) const {
    const auto it = m_buttons.find(tag);
    return it == m_buttons.end() ? nullptr : it->second;
}

void BottomMenu::onClick(engine::Node* node) {
    if (node && m_onClickListener) {
        m_onClickListener(static_cast<Tag>(node->getTag()));
    }
}

void BottomMenu::setTouchEnabled(bool enabled) {
    m_touchBlocker->setVisible(!enabled);
}

bool BottomMenu::isTouchEnabled() const {
    return !m_touchBlocker->isVisible();
}

void BottomMenu::setRankingButton(Tag tag) {
    if (zanfir::ZFButton* ranking = getButton(RANKING)) {
        ranking->setVisible(tag == RANKING);
    }
    if (zanfir::ZFButton* world = getButton(RANKING_WORLD)) {
        world->setVisible(tag != RANKING);
    }
}

void BottomMenu::openMenu(float duration) {
    m_opened = true;
    stopAllActions();
    setVisible(true);
    setTouchEnabled(false);
    if (duration <= 0.f) {
        setPosition(engine::Vec2(0.f, kOpenY));
        setTouchEnabled(true);
        return;
    }
    zanfir::ZFActionHelper::runMoveAction(this, engine::Vec2(0.f, kClosedY), engine::Vec2(0.f, kOpenY),
                                          duration, false);
    zanfir::ZFDirector::postDelayed(
        this, [this] { setTouchEnabled(true); }, duration, false);
}

void BottomMenu::closeMenu(float duration) {
    m_opened = false;
    stopAllActions();
    setVisible(true);
    setTouchEnabled(false);
    if (duration <= 0.f) {
        setPosition(engine::Vec2(0.f, kClosedY));
        setVisible(false);
        return;
    }
    zanfir::ZFActionHelper::runMoveAction(this, engine::Vec2(0.f, kOpenY), engine::Vec2(0.f, kClosedY),
                                          duration, false);
    zanfir::ZFDirector::postDelayed(
        this, [this] { setVisible(false); }, duration, false);
}
