#pragma once
// A node that shows one picture: an image file (through the texture cache), a whole texture or
// a region of an atlas page. Its content size is the picture's size in points, and changing the
// picture keeps position and anchor and takes the new size. The picture can be flipped on
// either axis, tinted by the node's colour and opacity, blended in several ways and drawn
// through an effect (greyscale). The anchor starts at the centre.
// The sprite keeps its texture and its effect alive.

#include "engine/render/DrawList.h"
#include "engine/render/Effect.h"
#include "engine/render/TextureRegion.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Sprite : public Node {
public:
    Sprite();
    ~Sprite() override;

    // A sprite without a picture (it draws nothing until it gets one).
    static RefPtr<Sprite> create();
    // Nothing when the file is missing or does not decode.
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> createWithTexture(Texture* texture);
    static RefPtr<Sprite> createWithRegion(const TextureRegion& region);

    bool init() override;
    bool init(const std::string& file);
    bool init(Texture* texture);
    bool init(const TextureRegion& region);

    // --- Picture ----------------------------------------------------------------------------
    // False (picture unchanged) when the file is missing or does not decode.
    [[nodiscard]] virtual bool setTexture(const std::string& file);
    // Null removes the picture.
    virtual void setTexture(Texture* texture);
    virtual void setTextureRegion(const TextureRegion& region);
    // Loads the file on a worker thread; the picture changes on the main thread when the load
    // finishes, a later frame. `done` (optional) gets whether it loaded. A picture set before
    // the load finishes wins: the late load is then dropped. Keeps the sprite alive meanwhile.
    virtual void setTextureAsync(const std::string& file, std::function<void(bool)> done = {});
    virtual const TextureRegion& getTextureRegion() const { return m_region; }
    virtual Texture* getTexture() const { return m_region.texture.get(); }

    // --- Looks -----------------------------------------------------------------------------
    virtual void setFlippedX(bool flipped) { m_flippedX = flipped; }
    virtual bool isFlippedX() const { return m_flippedX; }
    virtual void setFlippedY(bool flipped) { m_flippedY = flipped; }
    virtual bool isFlippedY() const { return m_flippedY; }
    virtual void setBlendMode(BlendMode mode) { m_blendMode = mode; }
    virtual BlendMode getBlendMode() const { return m_blendMode; }
    // Null returns the sprite to plain drawing. Setting the current effect again changes nothing.
    virtual void setEffect(Effect* effect);
    virtual Effect* getEffect() const { return m_effect.get(); }
    DrawEffect getDrawEffect() const { return m_effect ? m_effect->getDrawEffect() : DrawEffect::None; }

    // The texture coordinates drawn at the content box's corners (bottom-left, bottom-right,
    // top-right, top-left), flips applied. Nodes that draw part of this picture start from them.
    void getDrawUvs(Vec2 out[4]) const;

    void draw(DrawList& list, const DrawState& state) override;

private:
    TextureRegion m_region;
    RefPtr<Effect> m_effect;
    bool m_flippedX = false;
    bool m_flippedY = false;
    BlendMode m_blendMode = BlendMode::Alpha;
    // Counts picture changes so that a background load finishing late can tell it was overtaken.
    std::uint64_t m_pictureGeneration = 0;
};

} // namespace engine
