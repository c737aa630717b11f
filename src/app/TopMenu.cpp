#include "app/TopMenu.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "framework/ZFActionHelper.h"
#include "framework/ZFNodeUtils.h"

#include <array>

namespace {

constexpr std::array<const char*, 4> kPictures = {
    "images/game/TUK_btn_option.png",
    "images/game/TUK_btn_go_back.png",
    "images/game/TUK_btn_close.png",
    "images/game/TUK_btn_pause.png",
};

} // namespace

engine::RefPtr<TopMenu> TopMenu::create() {
    return engine::createObject<TopMenu>();
}

bool TopMenu::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    setPosition(engine::Vec2(0.f, 0.f));
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    initBg();
    initMenu();
    setTouchEnabled(true);
    setRightMenu(SETTING, 0.f);
    return true;
}

void TopMenu::initBg() {
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    m_touchBlocker = engine::Widget::create();
    m_touchBlocker->setTouchEnabled(true);
    m_touchBlocker->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    m_touchBlocker->setPosition(window.width / 2.f, window.height);
    m_touchBlocker->setContentSize(engine::Size(window.width, kBlockerHeight));
    addChild(m_touchBlocker, kBlockerZOrder);
}

void TopMenu::initMenu() {
    for (std::size_t i = 0; i < kPictures.size(); ++i) {
        engine::RefPtr<zanfir::ZFButton> button = zanfir::ZFButton::create(kPictures[i]);
        if (!button) {
            // An empty stand-in keeps the list in tag order; it is never shown.
            button = zanfir::ZFButton::create(std::string(), engine::Size(1.f, 1.f));
        }
        button->setTag(SETTING + static_cast<int>(i));
        button->setZoomScale(kButtonZoomScale);
        button->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        button->setPosition(buttonPosition());
        button->setVisible(false);
        button->setOnClickListener([this](engine::Node* node) { onClick(node); });
        addChild(button);
        m_rightMenuButtons.push_back(button);
    }
}

engine::Vec2 TopMenu::buttonPosition() const {
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    return {window.width - kButtonRightMargin, window.height - kButtonTopOffset};
}

zanfir::ZFButton* TopMenu::getButton(Tag tag) const {
    const int index = static_cast<int>(tag) - SETTING;
    if (index < 0 || index >= static_cast<int>(m_rightMenuButtons.size())) {
        return nullptr;
    }
    return m_rightMenuButtons[static_cast<std::size_t>(index)].get();
}

void TopMenu::onClick(engine::Node* node) {
    if (node && m_onClickListener) {
        m_onClickListener(static_cast<Tag>(node->getTag()));
    }
}

void TopMenu::setTouchEnabled(bool enabled) {
    m_touchBlocker->setVisible(!enabled);
}

bool TopMenu::isTouchEnabled() const {
    return !m_touchBlocker->isVisible();
}

void TopMenu::openMenu(float duration) {
    m_opened = true;
    stopAllActions();
    setVisible(true);
    setTouchEnabled(false);
    zanfir::ZFActionHelper::runMoveAction(this, engine::Vec2(kClosedX, 0.f), engine::Vec2(kOpenX, 0.f),
                                          duration, false);
    runAction(engine::Sequence::create(engine::Delay::create(duration),
                                       engine::Call::create([this] { setTouchEnabled(true); })));
}

void TopMenu::closeMenu(float duration) {
    m_opened = false;
    stopAllActions();
    setVisible(true);
    setTouchEnabled(false);
    zanfir::ZFActionHelper::runMoveAction(this, engine::Vec2(kOpenX, 0.f), engine::Vec2(kClosedX, 0.f),
                                          duration, false);
    runAction(engine::Sequence::create(engine::Delay::create(duration),
                                       engine::Call::create([this] { setVisible(false); })));
}

void TopMenu::setRightMenu(Tag tag, float duration) {
    if (m_selectedRightMenu == tag || !getButton(tag)) {
        return;
    }
    zanfir::ZFButton* previous =
        m_selectedRightMenu >= 0 ? getButton(static_cast<Tag>(m_selectedRightMenu)) : nullptr;
    m_selectedRightMenu = tag;
    zanfir::ZFButton* next = getButton(tag);
    if (!previous) {
        next->setPosition(buttonPosition());
        next->setVisible(true);
        return;
    }
    // A swap still under way ends here: only the two buttons of this one stay in play.
    for (const auto& button : m_rightMenuButtons) {
        button->stopAllActions();
        if (button.get() != previous && button.get() != next) {
            button->setVisible(false);
            button->setPosition(buttonPosition());
        }
    }
    if (duration <= 0.f) {
        previous->setVisible(false);
        previous->setPosition(buttonPosition());
        next->setPosition(buttonPosition());
        next->setVisible(true);
        return;
    }
    // Out to where the button's right edge sits at the window's right edge plus its width.
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 home = buttonPosition();
    const engine::Vec2 outside(window.width + previous->getContentSize().width * previous->getAnchorPoint().x,
                               home.y);
    const float half = duration / 2.f;
    previous->runAction(engine::Sequence::create(engine::MoveTo::create(half, outside),
                                                 engine::Hide::create(),
                                                 engine::Call::create([previous, next, outside, home, half] {
                                                     previous->setPosition(home);
                                                     next->setPosition(outside);
                                                     next->setVisible(true);
                                                     next->runAction(engine::MoveTo::create(half, home));
                                                 })));
}
