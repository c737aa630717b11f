/*
 * Works out which part of a picture lands on which part of a box and emits the quads. Each axis is
 * split on its own into three spans, and the patches are the products of the horizontal and
 * vertical spans. The geometry functions only compute rectangles; drawPatch alone touches the draw
 * list, turning a patch into world corners and texture coordinates.
 */
#include "engine/ui/NineSlice.h"

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {
namespace {
// The three spans of one axis: [0, a) [a, b) [b, end) in the picture and in the box.
struct Spans {
    // Four boundaries enclose three spans; span i runs from entry i to entry i + 1 in both arrays.
    float picture[4];
    float box[4];
};

// Clamps the centre into the picture, then gives the outer spans their picture length in the box.
// With a picture of 30, a centre of 10 to 20 and a box of 15, the ends want 20, shrink by 0.75 to
// 7.5 each and leave a middle of zero.
Spans spansOf(float pictureLength, float centreStart, float centreLength, float boxLength) {
    const float lo = std::clamp(centreStart, 0.f, pictureLength);
    const float hi = std::clamp(centreStart + centreLength, lo, pictureLength);
    float first = lo;
    float last = pictureLength - hi;
    if (first + last > boxLength) {
        // The sum can be zero here when the box length is negative, hence the guard on the
        // division.
        const float shrink = first + last > 0.f ? boxLength / (first + last) : 0.f;
        first *= shrink;
        last *= shrink;
    }
    return {{0.f, lo, hi, pictureLength}, {0.f, first, boxLength - last, boxLength}};
}
} // namespace

NineSlice::Patch NineSlice::stretch(const Size& picture, const Size& box) {
    return {Rect(0.f, 0.f, box.width, box.height), Rect(0.f, 0.f, picture.width, picture.height)};
}

Rect NineSlice::defaultCentre(const Size& picture) {
    return Rect(picture.width / 3.f, picture.height / 3.f, picture.width / 3.f, picture.height / 3.f);
}

std::vector<NineSlice::Patch> NineSlice::slice(const Size& picture, const Rect& centre, const Size& box) {
    const Spans x = spansOf(picture.width, centre.origin.x, centre.size.width, box.width);
    const Spans y = spansOf(picture.height, centre.origin.y, centre.size.height, box.height);
    std::vector<Patch> patches;
    patches.reserve(9);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect target(x.box[col], y.box[row], x.box[col + 1] - x.box[col],
                              y.box[row + 1] - y.box[row]);
            // Drops the middle of a box that is too small, and borders of zero width when the
            // centre touches the picture's edge.
            if (target.size.width <= 0.f || target.size.height <= 0.f) {
                continue;
            }
            const Rect source(x.picture[col], y.picture[row], x.picture[col + 1] - x.picture[col],
                              y.picture[row + 1] - y.picture[row]);
            patches.push_back({target, source});
        }
    }
    return patches;
}

void NineSlice::drawPatch(DrawList& list, const Texture& texture, const Patch& patch,
                          const Node::DrawState& state) {
    const Size size = texture.getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) {
        return;
    }
    const Rect& t = patch.target;
    const Rect& s = patch.source;
    const Vec2 corners[4] = {
        state.nodeToWorld.apply(Vec2(t.getMinX(), t.getMinY())),
        state.nodeToWorld.apply(Vec2(t.getMaxX(), t.getMinY())),
        state.nodeToWorld.apply(Vec2(t.getMaxX(), t.getMaxY())),
        state.nodeToWorld.apply(Vec2(t.getMinX(), t.getMaxY())),
    };
    // Texture rows run top to bottom, so v grows downwards.
    const float u0 = s.getMinX() / size.width;
    const float u1 = s.getMaxX() / size.width;
    // The bottom of the picture, y = 0, maps to v = 1 and its top to v = 0. The uvs below keep the
    // order of the corners, starting at the bottom left.
    const float v0 = 1.f - s.getMinY() / size.height;
    const float v1 = 1.f - s.getMaxY() / size.height;
    const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    list.addQuad(&texture, corners, uvs, Color4B(state.color, state.opacity));
}

} // namespace engine
