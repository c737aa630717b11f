#pragma once
// Where a draw command is sure to replace every pixel, and how much of an earlier command that
// leaves to draw. A command drawn without blending (SDL_BLENDMODE_NONE) that is one axis-aligned
// rectangle writes each pixel whose centre lies inside it whatever was there, so the pixels an
// earlier command would have put there never show: the earlier command may be cut (its clip
// rectangle) to what lies outside, with the same picture as a result. The software GL driver then
// fills fewer pixels; a background under an opaque strip of ground is the common case.
//
// Everything is in the renderer's output pixels, y down, pixel (x, y) centred at (x + 0.5,
// y + 0.5). Drivers snap positions to a sub-pixel grid, so a centre counts as covered only when
// it lies inside by a margin of kCoverMargin pixels.

#include <SDL.h>

#include <optional>

namespace engine {

constexpr float kCoverMargin = 1.f / 32.f;

// The pixels surely covered by the triangles of `indices` (six, two triangles) over `vertices`
// when they make one axis-aligned rectangle, within `clip`; nothing when they do not or it
// covers no pixel.
std::optional<SDL_Rect> coveredPixels(const SDL_Vertex* vertices, const int indices[6], const SDL_Rect& clip);

// The smallest rectangle of output pixels holding every pixel that triangles between `count`
// vertices can touch, within `clip` (empty when they touch none).
SDL_Rect touchedPixels(const SDL_Vertex* vertices, int count, const SDL_Rect& clip);

// `region` without the part `cover` hides, when what is left is a rectangle: `cover` spans the
// whole width of `region` and covers a band at its top or bottom, or spans its height and covers
// a band at its left or right side; the whole of `region` gives an empty rectangle. Otherwise
// `region` unchanged.
SDL_Rect uncovered(const SDL_Rect& region, const SDL_Rect& cover);

} // namespace engine
