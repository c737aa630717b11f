#pragma once
// The desktop window's size and place, kept in the stored settings between launches so the
// game opens where the player left it. A stored place is used only when the window would still
// be seen on one of today's displays (a monitor may have gone since); otherwise the window opens
// at the default size, centred.

#include "engine/math/Rect.h"

#include <optional>
#include <vector>

namespace engine {

struct WindowPlacement {
    static constexpr const char* kXKey = "WINDOW_X";
    static constexpr const char* kYKey = "WINDOW_Y";
    static constexpr const char* kWidthKey = "WINDOW_WIDTH";
    static constexpr const char* kHeightKey = "WINDOW_HEIGHT";
    static constexpr int kMinWidth = 90;
    static constexpr int kMinHeight = 160;
    // At least this many pixels of the window must lie on a display to reuse its place.
    static constexpr int kMinVisible = 64;

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // The stored placement when there is one that fits on one of `displays` (their bounds in
    // desktop pixels, y down); nothing otherwise.
    static std::optional<WindowPlacement> load(const std::vector<Rect>& displays);
    // Stores and flushes; false when the settings file could not be written.
    [[nodiscard]] bool save() const;

    bool isUsableOn(const std::vector<Rect>& displays) const;
};

} // namespace engine
