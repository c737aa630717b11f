#pragma once
// The big panel the game over and ranking popups share: the picture "TUK_popup_bg_big.png" 46
// points above the screen's centre, and the offset that puts the whole content view just above
// the top of the screen (where their slides start and end).

#include "engine/math/Vec2.h"
#include "engine/nodes/Sprite.h"

namespace big_panel {

inline constexpr float kPanelY = 46.f;
// In the game picture folder.
inline constexpr const char* kPanelPicture = "TUK_popup_bg_big.png";

// The centre of the visible screen in content-view coordinates.
engine::Vec2 screenCentre();
// The panel, added to `content`; owned by it.
engine::Sprite* addPanel(engine::Node* content);
// (0, window height - the panel's bottom edge).
engine::Vec2 aboveScreen(const engine::Sprite* panel);

} // namespace big_panel
