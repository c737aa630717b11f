/*
 * Plain colour values that start as white, opaque where they have alpha, so multiplying by an
 * untouched Color4F changes nothing. Bytes become floats by dividing by 255, the blending maths
 * happens in floats, and toBytes() brings the result back to bytes.
 */
#pragma once
// Colours: 3 bytes (tint), 4 bytes (tint with alpha) and 4 floats (for vertex maths).

#include <cstdint>

namespace engine {

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, std::uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
    constexpr Color3B rgb() const { return {r, g, b}; }
};

struct Color4F {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;

    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr explicit Color4F(Color4B c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    // Only the tint is divided by 255; a_ is taken as it is, so it must already be on the 0 to 1
    // scale.
    constexpr Color4F(Color3B c, float a_) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(a_) {}
    constexpr bool operator==(const Color4F&) const = default;
    // Results are not clamped here, so factors above 1 survive a chain of products until
    // toBytes().
    constexpr Color4F operator*(const Color4F& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    Color4B toBytes() const {
        auto byte = [](float v) {
            // Must come before the cast: converting a float outside the byte's range to an integer
            // is undefined in C++.
            v = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
            // The added half rounds to the nearest byte instead of down: 0.5 gives 127.5 + 0.5 =
            // 128.
            return static_cast<std::uint8_t>(v * 255.f + 0.5f);
        };
        return {byte(r), byte(g), byte(b), byte(a)};
    }
};

} // namespace engine
