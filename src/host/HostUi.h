#pragma once
// The few drawing pieces the desktop's platform screens share (the ad card, the consent dialog,
// the leaderboards): labels in the game's font (or a system font when the assets lack it),
// flat buttons, a full-screen touch catcher, a dimmed backdrop with a centred panel and the
// Back key. They draw in design points over the whole
// design area, as the Director's overlay does.

#include "engine/math/Color.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/ui/Layout.h"

#include <functional>
#include <string>

namespace host::ui {

constexpr const char* kFont = "fonts/Commodore.ttf";
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// How much of the game shows through the backdrop of a dialog: 191 of 255 black.
constexpr std::uint8_t kDimOpacity = 191;

// Centred on its position.
engine::RefPtr<engine::Label> makeLabel(const std::string& text, float size,
                                        engine::Color4B color = engine::Color4B(255, 255, 255, 255));
// makeLabel, placed at `position` in `parent`; null (and nothing added) when it cannot be made.
engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 position,
                        engine::Color4B color = engine::Color4B(255, 255, 255, 255), int zOrder = 0);
// A filled box with a centred title that runs `onClick` when pressed and released inside.
engine::RefPtr<engine::Layout> makeButton(const std::string& title, engine::Size size, engine::Color3B fill,
                                          std::function<void()> onClick, float fontSize = 34.f);
// A box over the whole design area that takes every touch (with `onClick` for a tap anywhere),
// filled with `fill` at `opacity` (0: invisible).
engine::RefPtr<engine::Layout> makeScreenCatcher(engine::Color3B fill, std::uint8_t opacity,
                                                 std::function<void()> onClick = nullptr);
// Sizes `owner` to the design area, lays the dim over it (a tap on the dim runs `onDimTapped`)
// and adds a `colour` panel of `size` centred on it. Null when the panel cannot be made. An
// opaque panel gets the dim around it rather than under it (the same picture, fewer pixels
// drawn); it is not meant to move or fade then.
engine::RefPtr<engine::ColorLayer> addDimmedPanel(engine::Node* owner, engine::Color4B colour,
                                                  engine::Size size,
                                                  std::function<void()> onDimTapped = nullptr);
// Rasterises now, at the window's pixel scale, the glyphs of every label in `node`'s tree that
// the glyph cache lacks: a screen made ahead of time and dropped leaves its text ready for the
// frame that first shows it.
void prepareText(engine::Node* node);
// Runs `onBack` when the Back key is pressed while `owner` is in the running scene.
void listenForBack(engine::Node* owner, std::function<void()> onBack);

} // namespace host::ui
