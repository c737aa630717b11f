/*
 * Computes one scale and offset that place the design area in a window, and maps points both ways
 * with them. The y axis is flipped in each mapping, so toDesign() and toWindow() undo each other.
 */
#include "engine/core/DesignFit.h"

#include <algorithm>

namespace engine {

DesignFit DesignFit::compute(Size design, Size window) {
    DesignFit fit;
    if (design.width <= 0.f || design.height <= 0.f) {
        return fit;
    }
    fit.designSize = design;
    if (window.width <= 0.f || window.height <= 0.f) {
        return fit;
    }
    // The smaller ratio wins so neither axis overflows: 720x1280 in 1080x1280 gives min(1.5, 1) =
    // 1 and offset (180, 0).
    fit.scale = std::min(window.width / design.width, window.height / design.height);
    fit.offset = Vec2((window.width - design.width * fit.scale) * 0.5f,
                      (window.height - design.height * fit.scale) * 0.5f);
    return fit;
}

Vec2 DesignFit::toDesign(Vec2 pixel) const {
    return {(pixel.x - offset.x) / scale, designSize.height - (pixel.y - offset.y) / scale};
}

Vec2 DesignFit::toWindow(Vec2 point) const {
    return {offset.x + point.x * scale, offset.y + (designSize.height - point.y) * scale};
}

Rect DesignFit::getWindowArea() const {
    return Rect(offset.x, offset.y, designSize.width * scale, designSize.height * scale);
}

bool DesignFit::containsWindowPoint(Vec2 pixel) const {
    return getWindowArea().containsPoint(pixel);
}

} // namespace engine
