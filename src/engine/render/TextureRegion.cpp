/*
 * Maps a rectangle on a texture to the point size and texture coordinates needed to draw it. The
 * rectangle's size is that of the upright picture, so getPointSize() ignores rotation and
 * getCornerUvs() swaps the sides for a turned region.
 */
#include "engine/render/TextureRegion.h"

namespace engine {

TextureRegion TextureRegion::whole(Texture* texture) {
    TextureRegion region;
    if (texture) {
        region.texture = texture;
        // Reads the stated size, so a deferred texture is not decoded for this.
        region.rect = Rect(0.f, 0.f, static_cast<float>(texture->getPixelsWide()),
                           static_cast<float>(texture->getPixelsHigh()));
    }
    return region;
}

Size TextureRegion::getPointSize() const {
    if (!texture) {
        return {};
    }
    const float scale = texture->getPixelScale();
    return {rect.size.width / scale, rect.size.height / scale};
}

void TextureRegion::getCornerUvs(Vec2 out[4]) const {
    // Keeps the divisions below from dividing by zero; all four corners become the default Vec2.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) {
        for (int i = 0; i < 4; ++i) {
            out[i] = Vec2();
        }
        return;
    }
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    const float left = rect.origin.x / tw;
    const float top = rect.origin.y / th;
    if (!rotated) {
        const float right = (rect.origin.x + rect.size.width) / tw;
        const float bottom = (rect.origin.y + rect.size.height) / th;
        out[0] = {left, bottom};
        out[1] = {right, bottom};
        out[2] = {right, top};
        out[3] = {left, top};
        return;
    }
    // Stored turned counter-clockwise: the picture's top edge runs up the stored area's left
    // side, its right edge along the stored top.
    const float right = (rect.origin.x + rect.size.height) / tw;
    // An upright 30 x 40 picture at (10, 20) on a 100 x 100 page covers 40 x 30 there: left 0.1,
    // right 0.5, top 0.2, bottom 0.5.
    const float bottom = (rect.origin.y + rect.size.width) / th;
    out[0] = {right, bottom}; // picture bottom-left
    out[1] = {right, top};    // picture bottom-right
    out[2] = {left, top};     // picture top-right
    out[3] = {left, bottom};  // picture top-left
}

} // namespace engine
