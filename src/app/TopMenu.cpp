/*
 * Keeps four buttons stacked on one spot, at most one of them chosen, and changes between them by
 * sliding. Everything goes through setRightMenu(), which records the new tag at once and then
 * either places the buttons directly or leaves the movement to actions run on them. It ignores a
 * tag that has no button, so the buttons must exist before init() picks the first one.
 */
#include "app/TopMenu.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"

#include <array>

namespace {

// The order must follow the Tag values, because initMenu() gives picture i the tag SETTING + i:
// index 2, the close picture, becomes 102, which is CLOSE.
constexpr std::array<const char*, 4> kPictures = {
    "images/game/TUK_btn_option.png",
    "images/game/TUK_btn_go_back.png",
    "images/game/TUK_btn_close.png",
    "images/game/TUK_btn_pause.png",
};

} // namespace

std::vector<std::string> TopMenu::getPictureFiles() {
    return std::vector<std::string>(kPictures.begin(), kPictures.end());
}

engine::RefPtr<TopMenu> TopMenu::create() {
    return engine::createObject<TopMenu>();
}

TopMenu::TopMenu() : SlidingMenu(engine::Vec2(kOpenX, 0.f), engine::Vec2(kClosedX, 0.f)) {}

bool TopMenu::init() {
    if (!SlidingMenu::init()) {
        return false;
    }
    setRightMenu(SETTING, 0.f);
    return true;
}

void TopMenu::initBg() {
    addTouchBlocker(engine::Vec2(0.5f, 1.f), engine::Director::getInstance()->getVisibleSize().height,
                    kBlockerHeight);
}

void TopMenu::initMenu() {
    for (std::size_t i = 0; i < kPictures.size(); ++i) {
        engine::RefPtr<zanfir::ZFButton> button = zanfir::ZFButton::create(kPictures[i]);
        if (!button) {
            // An empty stand-in gives every tag a button; it is never shown.
            button = zanfir::ZFButton::create(std::string(), engine::Size(1.f, 1.f));
        }
        button->setVisible(false);
        addButton(button, SETTING + static_cast<int>(i), engine::Vec2(1.f, 0.5f), buttonPosition());
    }
}

// The resting place shared by the four buttons: a visible size of 720 x 1280 gives (704, 1218).
engine::Vec2 TopMenu::buttonPosition() const {
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    return {window.width - kButtonRightMargin, window.height - kButtonTopOffset};
}

// Without a listener a click is dropped. The cast holds because initMenu() hands out tags from the
// Tag range only.
void TopMenu::onButtonClicked(int tag) {
    if (m_onClickListener) {
        m_onClickListener(static_cast<Tag>(tag));
    }
}

void TopMenu::setRightMenu(Tag tag, float duration) {
    // Asking again for the tag already chosen leaves a slide under way undisturbed.
    if (m_selectedRightMenu == tag || !getButton(tag)) {
        return;
    }
    zanfir::ZFButton* previous =
        m_selectedRightMenu >= 0 ? getButton(static_cast<Tag>(m_selectedRightMenu)) : nullptr;
    // Set before any movement, so getSelectedRightMenu() names the new button while the old one is
    // still sliding out.
    m_selectedRightMenu = tag;
    zanfir::ZFButton* next = getButton(tag);
    // The first choice has nothing to slide out, so the button appears in place whatever the
    // duration.
    if (!previous) {
        next->setPosition(buttonPosition());
        next->setVisible(true);
        return;
    }
    // A swap still under way ends here: only the two buttons of this one stay in play.
    for (const auto& entry : buttons()) {
        zanfir::ZFButton* button = entry.second;
        // Without this, the call at the end of an interrupted slide would still bring in a button
        // that is no longer wanted.
        button->stopAllActions();
        if (button != previous && button != next) {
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
    // With a window 720 wide and a button 80 wide anchored at its right edge, x is 800. Keeping
    // home.y makes the slide purely horizontal.
    const engine::Vec2 outside(window.width + previous->getContentSize().width * previous->getAnchorPoint().x,
                               home.y);
    const float half = duration / 2.f;
    // Each half of the swap gets half the time, 0.125 s each for 0.25 s. Hide comes before the
    // call so that the old button jumps back home unseen, ready for its next turn.
    previous->runAction(engine::Sequence::create(engine::MoveTo::create(half, outside),
                                                 engine::Hide::create(),
                                                 engine::Call::create([previous, next, outside, home, half] {
                                                     previous->setPosition(home);
                                                     next->setPosition(outside);
                                                     next->setVisible(true);
                                                     next->runAction(engine::MoveTo::create(half, home));
                                                 })));
}
