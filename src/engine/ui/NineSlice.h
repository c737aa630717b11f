#pragma once
// How a picture covers a box. Stretched: the whole picture scaled to the box. Nine-slice: the
// picture cut into a 3 x 3 grid around a centre rectangle; the corners keep their size, the
// edges stretch along one axis and the centre along both. When the box is smaller than the
// corners, the corners shrink in proportion and the middle row or column vanishes.
// All rectangles are in points, y up; a picture's rectangles start at its bottom-left corner.

#include "engine/math/Rect.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

class Texture;

class NineSlice {
public:
    // One piece of the picture (`source`) drawn over one piece of the box (`target`).
    struct Patch {
        Rect target;
        Rect source;
    };

    static Patch stretch(const Size& picture, const Size& box);
    // `centre` is clamped into the picture. Pieces of zero area are left out.
    static std::vector<Patch> slice(const Size& picture, const Rect& centre, const Size& box);
    // The centre used when none is given: the middle third on both axes.
    static Rect defaultCentre(const Size& picture);

    // Emits one textured quad, transformed and tinted by `state`.
    static void drawPatch(DrawList& list, const Texture& texture, const Patch& patch,
                          const Node::DrawState& state);
};

} // namespace engine
