#pragma once
// The few drawing pieces the desktop's platform screens share (the ad card, the consent dialog,
// the leaderboards): labels in the game's font (or a system font when the assets lack it),
// flat buttons and a full-screen touch catcher. They draw in design points over the whole
// design area, as the Director's overlay does.

#include "engine/math/Color.h"
#include "engine/math/Size.h"
#include "engine/nodes/Label.h"
#include "engine/ui/Layout.h"

#include <functional>
#include <string>

namespace host::ui {

constexpr const char* kFont = "fonts/Commodore.ttf";
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Centred on its position.
engine::RefPtr<engine::Label> makeLabel(const std::string& text, float size,
                                        engine::Color4B color = engine::Color4B(255, 255, 255, 255));
// A filled box with a centred title that runs `onClick` when pressed and released inside.
engine::RefPtr<engine::Layout> makeButton(const std::string& title, engine::Size size, engine::Color3B fill,
                                          std::function<void()> onClick, float fontSize = 34.f);
// A box over the whole design area that takes every touch (with `onClick` for a tap anywhere),
// filled with `fill` at `opacity` (0: invisible).
engine::RefPtr<engine::Layout> makeScreenCatcher(engine::Color3B fill, std::uint8_t opacity,
                                                 std::function<void()> onClick = nullptr);

} // namespace host::ui
