/*
 * Stores a corner and a size and derives the far edges from them whenever they are asked for; the
 * tests and combinations below all work on those edges. Nothing normalises a negative size: it
 * would put the maximum edge before the minimum one, and containsPoint() would then hit nothing.
 */
#pragma once
// An axis-aligned rectangle: origin is the bottom-left corner (y up).

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

#include <algorithm>

namespace engine {

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr Vec2 getCenter() const { return {getMidX(), getMidY()}; }
    constexpr bool operator==(const Rect&) const = default;

    // Edges are inside: a point on the border hits.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // True unless a gap separates the two on some axis. Shared edges count, so x ranges 0 to 10
    // and 10 to 20 intersect although intersection() of them is empty.
    constexpr bool intersectsRect(const Rect& o) const {
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    // The overlap of both rectangles; empty (zero size) when they do not overlap.
    constexpr Rect intersection(const Rect& o) const {
        float x0 = std::max(getMinX(), o.getMinX());
        float y0 = std::max(getMinY(), o.getMinY());
        float x1 = std::min(getMaxX(), o.getMaxX());
        float y1 = std::min(getMaxY(), o.getMaxY());
        // Without this, rectangles apart would get a negative size: x ranges 0 to 10 and 20 to 30
        // give x0 = 20 and x1 = 10, a width of -10.
        if (x1 <= x0 || y1 <= y0) {
            return Rect(x0, y0, 0.f, 0.f);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // Empty rectangles are not skipped: joining a default Rect with one far away stretches the
    // result to the origin, so start a running union from a real rectangle.
    constexpr Rect unionWith(const Rect& o) const {
        float x0 = std::min(getMinX(), o.getMinX());
        float y0 = std::min(getMinY(), o.getMinY());
        float x1 = std::max(getMaxX(), o.getMaxX());
        float y1 = std::max(getMaxY(), o.getMaxY());
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
};

} // namespace engine
