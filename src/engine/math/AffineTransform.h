#pragma once
// A 2D affine transform: [x' y'] = [x y] * [a b; c d] + [tx ty].

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace engine {

struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }
    static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0.f, 0.f, sy, 0.f, 0.f}; }
    // Counter-clockwise by `radians` in a y-up frame.
    static AffineTransform rotation(float radians);

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The axis-aligned bounds of the transformed rectangle.
    Rect apply(const Rect& r) const;

    // First this, then `parent`: (this * parent) maps local points straight to parent's space.
    constexpr AffineTransform then(const AffineTransform& p) const {
        return {a * p.a + b * p.c,       a * p.b + b * p.d,       c * p.a + d * p.c,
                c * p.b + d * p.d,       tx * p.a + ty * p.c + p.tx, tx * p.b + ty * p.d + p.ty};
    }
    AffineTransform inverted() const;
    constexpr bool operator==(const AffineTransform&) const = default;
};

} // namespace engine
