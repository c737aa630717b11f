/*
 * Moves a menu strip between two fixed positions and keeps its touch state in step with the
 * movement. init() has the subclass build the blocker and the buttons; opening and closing then
 * share slide(), which blocks touches first and ends in an arrival step. The child list owns the
 * buttons, and a map beside it finds them by tag.
 */
#include "app/SlidingMenu.h"

#include "engine/core/Director.h"
#include "framework/ZFActionHelper.h"
#include "framework/ZFDirector.h"

#include <utility>

SlidingMenu::SlidingMenu(engine::Vec2 openPosition, engine::Vec2 closedPosition)
    : m_openPosition(openPosition), m_closedPosition(closedPosition) {}

bool SlidingMenu::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    setPosition(engine::Vec2(0.f, 0.f));
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    initBg();
    initMenu();
    // Uses the blocker without a null check, so the subclass must have called addTouchBlocker() by
    // now, normally from initBg().
    setTouchEnabled(true);
    return true;
}

void SlidingMenu::addTouchBlocker(engine::Vec2 anchor, float y, float height) {
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    m_touchBlocker = engine::Widget::create();
    m_touchBlocker->setTouchEnabled(true);
    m_touchBlocker->setAnchorPoint(anchor);
    m_touchBlocker->setPosition(window.width / 2.f, y);
    m_touchBlocker->setContentSize(engine::Size(window.width, height));
    addChild(m_touchBlocker, kBlockerZOrder);
}

void SlidingMenu::addButton(const engine::RefPtr<zanfir::ZFButton>& button, int tag,
                            const engine::Vec2& anchor, const engine::Vec2& position) {
    button->setTag(tag);
    button->setZoomScale(kButtonZoomScale);
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    button->setOnClickListener([this](engine::Node* node) { onClick(node); });
    addChild(button);
    // A bare pointer is enough, as the button stays alive as a child; removing a button from the
    // menu would need its entry removed as well.
    m_buttons[tag] = button.get();
}

zanfir::ZFButton* SlidingMenu::findButton(int tag) const {
    const auto it = m_buttons.find(tag);
    return it == m_buttons.end() ? nullptr : it->second;
}

void SlidingMenu::onClick(engine::Node* node) {
    if (node) {
        onButtonClicked(node->getTag());
    }
}

void SlidingMenu::setTouchEnabled(bool enabled) {
    m_touchBlocker->setVisible(!enabled);
}

bool SlidingMenu::isTouchEnabled() const {
    return !m_touchBlocker->isVisible();
}

void SlidingMenu::openMenu(float duration) {
    slide(true, duration);
}

void SlidingMenu::closeMenu(float duration) {
    slide(false, duration);
}

void SlidingMenu::slide(bool open, float duration) {
    // Set at the start, so isOpened() tells where the menu is heading, not whether it has arrived.
    m_opened = open;
    // Ends a move still under way, so two moves do not work on the position at the same time.
    stopAllActions();
    setVisible(true);
    setTouchEnabled(false);
    const engine::Vec2 from = open ? m_closedPosition : m_openPosition;
    const engine::Vec2 to = open ? m_openPosition : m_closedPosition;
    // On arrival an opened menu takes touches again and a closed one hides.
    auto arrive = [this, open] {
        if (open) {
            setTouchEnabled(true);
        } else {
            setVisible(false);
        }
    };
    // Position and arrival are settled within this call, so the caller finds the final state on
    // return.
    if (duration <= 0.f) {
        setPosition(to);
        arrive();
        return;
    }
    zanfir::ZFActionHelper::runMoveAction(this, from, to, duration, false);
    zanfir::ZFDirector::postDelayed(this, std::move(arrive), duration, false);
}
