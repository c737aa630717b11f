/*
 * Keeps one texture region and draws it as a quad over the content box. Files, textures and
 * regions all end in setTextureRegion, which stores the picture, takes its size and raises the
 * generation counter. Background loads compare that counter when they finish to learn whether a
 * newer request has replaced them. Flips alter texture coordinates and never the geometry, so
 * position and size are unaffected.
 */
#include "engine/nodes/Sprite.h"

#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"

#include <utility>

namespace engine {

Sprite::Sprite() {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

Sprite::~Sprite() {
    // Actions are stopped here, while the sprite is still whole: a frame animation that
    // restores its original frame on stop touches the picture.
    if (Director* director = Director::getInstanceIfExists()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
    }
}

RefPtr<Sprite> Sprite::create() {
    return createObject<Sprite>();
}
RefPtr<Sprite> Sprite::create(const std::string& file) {
    return createObject<Sprite>(file);
}
RefPtr<Sprite> Sprite::createWithTexture(Texture* texture) {
    return createObject<Sprite>(texture);
}
RefPtr<Sprite> Sprite::createWithRegion(const TextureRegion& region) {
    return createObject<Sprite>(region);
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::init(const std::string& file) {
    // A file that fails to load makes init fail as well, unlike the texture and region overloads,
    // which accept an empty picture.
    return init() && setTexture(file);
}

bool Sprite::init(Texture* texture) {
    if (!init()) {
        return false;
    }
    setTexture(texture);
    return true;
}

bool Sprite::init(const TextureRegion& region) {
    if (!init()) {
        return false;
    }
    setTextureRegion(region);
    return true;
}

bool Sprite::setTexture(const std::string& file) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        // Returning before any member is touched keeps the old picture and leaves a pending
        // background load valid.
        return false;
    }
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    setTextureRegion(TextureRegion::whole(texture));
}

void Sprite::setTextureRegion(const TextureRegion& region) {
    ++m_pictureGeneration;
    m_region = region;
    setContentSize(region.getPointSize());
}

void Sprite::setTextureAsync(const std::string& file, std::function<void(bool)> done) {
    // Raising the counter at the start means a second request also overtakes the first, whichever
    // finishes sooner.
    const std::uint64_t generation = ++m_pictureGeneration;
    // The callback's copy of this reference keeps the sprite alive, so the generation check never
    // reads a destroyed object.
    RefPtr<Sprite> keep(this);
    TextureCache::getInstance()->addImageAsync(file,
                                               [keep, generation, done = std::move(done)](Texture* texture) {
                                                   // If this load took generation 5 and another picture
                                                   // was set meanwhile, the counter reads 6 and the
                                                   // texture is not applied.
                                                   if (texture && keep->m_pictureGeneration == generation) {
                                                       keep->setTexture(texture);
                                                   }
                                                   if (done) {
                                                       // Reports the load itself, so it gets true even when
                                                       // the picture was overtaken.
                                                       done(texture != nullptr);
                                                   }
                                               });
}

void Sprite::setEffect(Effect* effect) {
    if (m_effect.get() != effect) {
        m_effect = effect;
    }
}

void Sprite::getDrawUvs(Vec2 out[4]) const {
    m_region.getCornerUvs(out);
    if (m_flippedX) {
        // Mirrors by exchanging left and right corners in both rows: u values 0, 1, 1, 0 become 1,
        // 0, 0, 1. Swapping corners rather than computing 1 - u also works for a region inside an
        // atlas page. With both flips on, the swaps combine into a half turn.
        std::swap(out[0], out[1]);
        std::swap(out[3], out[2]);
    }
    if (m_flippedY) {
        std::swap(out[0], out[3]);
        std::swap(out[1], out[2]);
    }
}

void Sprite::draw(DrawList& list, const DrawState& state) {
    // Without a texture nothing is added, whereas a quad with a null texture would be drawn as
    // plain colour, as ColorLayer does.
    if (!m_region.texture) {
        return;
    }
    const Size& size = getContentSize();
    const AffineTransform& t = state.nodeToWorld;
    const Vec2 corners[4] = {t.apply(Vec2(0.f, 0.f)), t.apply(Vec2(size.width, 0.f)),
                             t.apply(Vec2(size.width, size.height)), t.apply(Vec2(0.f, size.height))};
    Vec2 uvs[4];
    getDrawUvs(uvs);
    list.addQuad(m_region.texture.get(), corners, uvs, Color4B(state.color, state.opacity), m_blendMode,
                 getDrawEffect());
}

} // namespace engine
