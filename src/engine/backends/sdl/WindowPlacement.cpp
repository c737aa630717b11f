/*
 * Reads and writes a window rectangle through the shared Settings object and judges whether it can
 * still be used on the given displays. Loading passes through that check, so a caller gets a
 * usable placement or none; saving stores the values as they are.
 */
#include "engine/backends/sdl/WindowPlacement.h"

#include "engine/platform/Settings.h"

#include <algorithm>

namespace engine {

std::optional<WindowPlacement> WindowPlacement::load(const std::vector<Rect>& displays) {
    const Settings* settings = Settings::getInstance();
    // Only the size keys decide whether a placement counts as stored.
    if (!settings->hasKey(kWidthKey) || !settings->hasKey(kHeightKey)) {
        return std::nullopt;
    }
    WindowPlacement placement;
    placement.x = static_cast<int>(settings->getInt(kXKey));
    placement.y = static_cast<int>(settings->getInt(kYKey));
    placement.width = static_cast<int>(settings->getInt(kWidthKey));
    placement.height = static_cast<int>(settings->getInt(kHeightKey));
    if (!placement.isUsableOn(displays)) {
        return std::nullopt;
    }
    return placement;
}

bool WindowPlacement::save() const {
    Settings* settings = Settings::getInstance();
    settings->setInt(kXKey, x);
    settings->setInt(kYKey, y);
    settings->setInt(kWidthKey, width);
    settings->setInt(kHeightKey, height);
    return settings->flush();
}

bool WindowPlacement::isUsableOn(const std::vector<Rect>& displays) const {
    if (width < kMinWidth || height < kMinHeight) {
        return false;
    }
    const Rect window(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                      static_cast<float>(height));
    // One display must pass both tests alone: a window showing 40 pixels on each of two is
    // refused. An empty list gives false.
    return std::any_of(displays.begin(), displays.end(), [&](const Rect& display) {
        // Larger than every display: it would not fit on any.
        if (window.size.width > display.size.width || window.size.height > display.size.height) {
            return false;
        }
        const Rect seen = window.intersection(display);
        // On a display spanning x 0 to 1920, a window at x 1856 shows 64 columns and passes; at
        // 1857 it shows 63 and fails.
        return seen.size.width >= kMinVisible && seen.size.height >= kMinVisible;
    });
}

} // namespace engine
