/*
 * Places the shared panel relative to the screen's centre and works out the offset that hides it.
 */
#include "popups/BigPanel.h"

#include "framework/ZFNodeUtils.h"
#include "popups/PopupPictures.h"

namespace big_panel {

engine::Vec2 screenCentre() {
    const engine::Size win = popup_pictures::winSize();
    return {win.width / 2, win.height / 2};
}

engine::Sprite* addPanel(engine::Node* content) {
    return popup_pictures::addPicture(content, kPanelPicture,
                                      screenCentre() + engine::Vec2(0.f, kPanelY));
}

// With a window 1280 high and the panel's bottom at 300, the offset is 980, which lifts that edge
// exactly to the top of the screen. Without a panel it is the full height.
engine::Vec2 aboveScreen(const engine::Sprite* panel) {
    const float bottom = panel ? panel->getBoundingBox().getMinY() : 0.f;
    return {0.f, popup_pictures::winSize().height - bottom};
}

} // namespace big_panel
