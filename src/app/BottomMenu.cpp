/*
 * Builds the four buttons of the strip at fixed places and hands each click to one listener.
 * pictureNames() fixes which picture belongs to which button; initMenu() makes the buttons from it
 * and getPictureFiles() turns the same list into full paths, so both agree on the files. Once the
 * base class has been set up, init() picks which of the two ranking buttons shows.
 */
#include "app/BottomMenu.h"

#include "engine/core/Director.h"
#include "framework/ZFDirector.h"

engine::RefPtr<BottomMenu> BottomMenu::create() {
    return engine::createObject<BottomMenu>();
}

std::string BottomMenu::picturePath(const std::string& name) {
    return (zanfir::ZFDirector::isPadResolution() ? "images/game/ipad/" : "images/game/") + name;
}

BottomMenu::BottomMenu() : SlidingMenu(engine::Vec2(0.f, kOpenY), engine::Vec2(0.f, kClosedY)) {}

bool BottomMenu::init() {
    if (!SlidingMenu::init()) {
        return false;
    }
    // Both ranking buttons stand at the same spot, so one must be hidden from the start. For a
    // button that does not exist the call does nothing.
    setRankingButton(RANKING);
    return true;
}

void BottomMenu::initBg() {
    addTouchBlocker(engine::Vec2(0.5f, 0.f), 0.f, kBlockerHeight);
}

namespace {
// The buttons' pictures, in the order initMenu adds them.
std::vector<std::string> pictureNames() {
    const bool pad = zanfir::ZFDirector::isPadResolution();
    return {"TUK_btn_start.png", "TUK_btn_ranking.png",
            pad ? "TUK_btn_ranking_world_bottom.png" : "TUK_btn_ranking_world.png", "TUK_btn_shop.png"};
}
} // namespace

std::vector<std::string> BottomMenu::getPictureFiles() {
    std::vector<std::string> files;
    for (const std::string& name : pictureNames()) {
        files.push_back(picturePath(name));
    }
    return files;
}

void BottomMenu::initMenu() {
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    const std::vector<std::string> names = pictureNames();
    // The names are taken by index, so a new order in pictureNames() must be followed here. On a
    // screen 720 wide, START is centred at x 360 and the right edge of SHOP is at 708.
    addPictureButton(START, names[0], {0.5f, 0.5f}, {width / 2.f, kButtonY});
    addPictureButton(RANKING, names[1], {0.f, 0.5f}, {kSideMargin, kButtonY});
    addPictureButton(RANKING_WORLD, names[2], {0.f, 0.5f}, {kSideMargin, kButtonY});
    addPictureButton(SHOP, names[3], {1.f, 0.5f}, {width - kSideMargin, kButtonY});
}

void BottomMenu::addPictureButton(Tag tag, const std::string& picture, const engine::Vec2& anchor,
                                  const engine::Vec2& position) {
    engine::RefPtr<zanfir::ZFButton> button = zanfir::ZFButton::create(picturePath(picture));
    if (!button) {
        return;
    }
    addButton(button, tag, anchor, position);
}

void BottomMenu::onButtonClicked(int tag) {
    if (m_onClickListener) {
        m_onClickListener(static_cast<Tag>(tag));
    }
}

void BottomMenu::setRankingButton(Tag tag) {
    if (zanfir::ZFButton* ranking = getButton(RANKING)) {
        ranking->setVisible(tag == RANKING);
    }
    if (zanfir::ZFButton* world = getButton(RANKING_WORLD)) {
        world->setVisible(tag != RANKING);
    }
}
