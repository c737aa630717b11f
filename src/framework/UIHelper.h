#pragma once
// The game's house style for buttons: a stronger press zoom, and white outlined text buttons in
// the game's pixel font.

#include "framework/ZFButton.h"

namespace zanfir {

class UIHelper {
public:
    static constexpr float kZoomScale = 0.1f;
    static constexpr const char* kFont = "fonts/Commodore.ttf";
    static constexpr float kFontSize = 50.f;
    static constexpr float kOutlineWidth = 3.f;

    // ZFButton::create(config) with the house zoom; null when the button cannot be made.
    static engine::RefPtr<ZFButton> createButton(const ZFButton::_Config& config);
    // A text-only button of the given size.
    static engine::RefPtr<ZFButton> createFontButton(const std::string& title, const engine::Size& size);
};

} // namespace zanfir
