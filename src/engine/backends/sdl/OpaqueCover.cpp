/*
 * Vertex positions are reduced to their bounding box, turned into whole pixels and clipped. The
 * two pixel calculations round in opposite directions: coveredPixels drops a pixel in doubt,
 * touchedPixels keeps it, so an error either way costs extra drawing rather than a missing pixel.
 * Their results have the form uncovered takes, a cover and a region, and it trims the region with
 * integer arithmetic alone. The functions share no state, and an empty result is a rectangle of
 * zero width or height, or nullopt from coveredPixels.
 */
#include "engine/backends/sdl/OpaqueCover.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    if (SDL_IntersectRect(&a, &b, &r) != SDL_TRUE) {
        return SDL_Rect{a.x, a.y, 0, 0};
    }
    return r;
}

// Pixels whose centres lie inside [low, high] by the margin: the first and the last.
int firstInside(float low) {
    // Floor plus one makes the test strict: an edge at 10 gives pixel 10, but an edge at 10.5,
    // right on that pixel's centre, gives 11.
    return static_cast<int>(std::floor(low + kCoverMargin - 0.5f)) + 1;
}
int lastInside(float high) {
    return static_cast<int>(std::ceil(high - kCoverMargin - 0.5f)) - 1;
}

} // namespace

std::optional<SDL_Rect> coveredPixels(const SDL_Vertex* vertices, const int indices[6], const SDL_Rect& clip) {
    const SDL_FPoint first = vertices[indices[0]].position;
    float left = first.x, right = first.x, top = first.y, bottom = first.y;
    for (int i = 1; i < 6; ++i) {
        const SDL_FPoint p = vertices[indices[i]].position;
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Negated so that a NaN bound is refused along with a box of no width or height.
    if (!(left < right && top < bottom)) {
        return std::nullopt;
    }
    // Every corner of both triangles must be a corner of the box, each triangle must have three
    // different corners, and the corners the two leave out must be opposite: then they are the
    // two halves of the box on one diagonal.
    auto cornerOf = [&](int index) -> int {
        // Exact comparison works because the bounds are copies of these same floats; a corner even
        // slightly off the box gives -1.
        const SDL_FPoint p = vertices[index].position;
        const bool atLeft = p.x == left, atRight = p.x == right, atTop = p.y == top, atBottom = p.y == bottom;
        if (!(atLeft || atRight) || !(atTop || atBottom)) {
            return -1;
        }
        return (atRight ? 1 : 0) | (atBottom ? 2 : 0);
    };
    int leftOut[2] = {};
    for (int t = 0; t < 2; ++t) {
        int seen = 0;
        for (int i = 0; i < 3; ++i) {
            const int corner = cornerOf(indices[t * 3 + i]);
            if (corner < 0 || (seen & (1 << corner)) != 0) {
                return std::nullopt;
            }
            seen |= 1 << corner;
        }
        // Three different corners leave one bit of four clear: corners 0, 1, 2 give seen = 7, so
        // corner 3 is left out.
        leftOut[t] = __builtin_ctz(~seen & 0xF);
    }
    // Bit 0 is right and bit 1 is bottom, so opposite corners differ in both: 0 ^ 3 and 1 ^ 2 are
    // 3.
    if ((leftOut[0] ^ leftOut[1]) != 3) {
        return std::nullopt;
    }
    const int x0 = firstInside(left), x1 = lastInside(right);
    const int y0 = firstInside(top), y1 = lastInside(bottom);
    // A thin box can hold no centre, and the size below would then be zero or negative.
    if (x1 < x0 || y1 < y0) {
        return std::nullopt;
    }
    const SDL_Rect inside = intersect(SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1}, clip);
    if (inside.w <= 0 || inside.h <= 0) {
        return std::nullopt;
    }
    return inside;
}

SDL_Rect touchedPixels(const SDL_Vertex* vertices, int count, const SDL_Rect& clip) {
    // Must come before vertices[0] is read.
    if (count <= 0) {
        return SDL_Rect{clip.x, clip.y, 0, 0};
    }
    float left = vertices[0].position.x, right = left, top = vertices[0].position.y, bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, vertices[i].position.x);
        right = std::max(right, vertices[i].position.x);
        top = std::min(top, vertices[i].position.y);
        bottom = std::max(bottom, vertices[i].position.y);
    }
    // Any pixel whose centre lies within the box, or within the margin of it.
    const int x0 = static_cast<int>(std::ceil(left - kCoverMargin - 0.5f));
    const int x1 = static_cast<int>(std::floor(right + kCoverMargin - 0.5f));
    const int y0 = static_cast<int>(std::ceil(top - kCoverMargin - 0.5f));
    const int y1 = static_cast<int>(std::floor(bottom + kCoverMargin - 0.5f));
    if (x1 < x0 || y1 < y0) {
        return SDL_Rect{clip.x, clip.y, 0, 0};
    }
    return intersect(SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1}, clip);
}

SDL_Rect uncovered(const SDL_Rect& region, const SDL_Rect& cover) {
    if (region.w <= 0 || region.h <= 0) {
        return region;
    }
    const int right = region.x + region.w, bottom = region.y + region.h;
    const int coverRight = cover.x + cover.w, coverBottom = cover.y + cover.h;
    SDL_Rect r = region;
    // For a region with y 0 and height 50, a full-width cover from y 30 to 70 leaves height 30; a
    // band strictly inside matches neither case, as two pieces would remain.
    if (cover.x <= region.x && coverRight >= right) {
        if (cover.y <= region.y && coverBottom > region.y) {
            // The min stops a cover reaching past the region from making the height negative.
            r.y = std::min(coverBottom, bottom);
            r.h = bottom - r.y;
        } else if (coverBottom >= bottom && cover.y < bottom) {
            r.h = cover.y - region.y;
        }
    } else if (cover.y <= region.y && coverBottom >= bottom) {
        if (cover.x <= region.x && coverRight > region.x) {
            r.x = std::min(coverRight, right);
            r.w = right - r.x;
        } else if (coverRight >= right && cover.x < right) {
            r.w = cover.x - region.x;
        }
    }
    return r;
}

} // namespace engine
