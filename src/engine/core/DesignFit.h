#pragma once
// Where the design area lies in a window: scaled by one factor on both axes so that it fits
// whole with its aspect kept, centred, with bars filling the rest of the window on two sides.
// Window pixels count from the top-left corner, y down; design points from the bottom-left,
// y up. The renderers, screenshots and touch input all place the design area through this.

#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

struct DesignFit {
    float scale = 1.f; // window pixels per design point
    Vec2 offset;       // the design area's top-left corner in window pixels
    Size designSize{1.f, 1.f};

    // The fit of `design` into a `window` of that many pixels; an empty size gives scale 1.
    static DesignFit compute(Size design, Size window);

    // Window pixel to design point; outside the design area the point lies outside it too.
    Vec2 toDesign(Vec2 pixel) const;
    // Design point to window pixel.
    Vec2 toWindow(Vec2 point) const;
    // The design area in window pixels, as a rectangle of x, y (top-left, y down), width, height.
    Rect getWindowArea() const;
    // True when the window pixel shows the design area (not a bar); edges count as inside.
    bool containsWindowPoint(Vec2 pixel) const;
};

} // namespace engine
