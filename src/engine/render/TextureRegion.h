#pragma once
// A picture inside a texture: the whole texture, or one region of an atlas page. Sprites show
// one, frame animations are lists of them. The region keeps its texture alive.

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/render/Texture.h"

namespace engine {

struct TextureRegion {
    RefPtr<Texture> texture;
    // In texture pixels with the origin at the page's top-left corner (rows run down, as the
    // pixels are stored); the size is the upright picture's size.
    Rect rect;
    // Atlases may store a region turned 90 degrees counter-clockwise to pack it tighter: it then
    // occupies rect.size with width and height swapped, and its top edge lies along the left side.
    bool rotated = false;

    // The whole texture, upright. An empty region for a null texture.
    static TextureRegion whole(Texture* texture);

    bool isValid() const { return texture != nullptr; }
    // The upright picture's size in points.
    Size getPointSize() const;
    // Normalised texture coordinates (v runs down) of the upright picture's corners, in the
    // draw list's quad order: bottom-left, bottom-right, top-right, top-left.
    void getCornerUvs(Vec2 out[4]) const;

    bool operator==(const TextureRegion& o) const {
        return texture.get() == o.texture.get() && rect == o.rect && rotated == o.rotated;
    }
};

} // namespace engine
