/*
 * Draws the filled part of a sprite's picture as a single quad. The setters clamp their input,
 * getFilledArea turns percentage, midpoint and change rate into a rectangle within 0..1, and draw
 * applies that same rectangle to both the content box and the texture coordinates. Using one
 * rectangle for both is what uncovers the picture instead of squeezing it.
 */
#include "engine/nodes/ProgressBar.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
Vec2 clamp01(const Vec2& v) {
    return {std::clamp(v.x, 0.f, 1.f), std::clamp(v.y, 0.f, 1.f)};
}
} // namespace

ProgressBar::ProgressBar() {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

RefPtr<ProgressBar> ProgressBar::create(Sprite* sprite) {
    return createObject<ProgressBar>(sprite);
}

bool ProgressBar::init(Sprite* sprite) {
    assert(sprite && "ProgressBar needs a sprite");
    // Repeats the assert's condition because asserts vanish when NDEBUG is defined; init then
    // fails instead.
    if (!sprite || !Node::init()) {
        return false;
    }
    setSprite(sprite);
    return true;
}

void ProgressBar::setSprite(Sprite* sprite) {
    m_sprite = sprite;
    // A null sprite empties the box, and draw returns early.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressBar::setMidpoint(const Vec2& midpoint) {
    // A midpoint within 0..1 keeps the filled rectangle inside the picture.
    m_midpoint = clamp01(midpoint);
}
void ProgressBar::setBarChangeRate(const Vec2& rate) {
    m_barChangeRate = clamp01(rate);
}
void ProgressBar::setPercentage(float percentage) {
    m_percentage = std::clamp(percentage, 0.f, 100.f);
}

Rect ProgressBar::getFilledArea() const {
    const float fill = m_percentage / 100.f;
    // Along each axis the shown fraction shrinks with the change rate, and it is placed so that
    // the midpoint stays where it is in the picture.
    const Vec2 shown(1.f - m_barChangeRate.x * (1.f - fill), 1.f - m_barChangeRate.y * (1.f - fill));
    // At 25 % with midpoint (0.5, 0.5) and rate (1, 0), shown is (0.25, 1) and start is (0.375,
    // 0), so the middle stretch from 0.375 to 0.625 appears at full height.
    const Vec2 start(m_midpoint.x * (1.f - shown.x), m_midpoint.y * (1.f - shown.y));
    return Rect(start.x, start.y, shown.x, shown.y);
}

void ProgressBar::draw(DrawList& list, const DrawState& state) {
    if (!m_sprite || !m_sprite->getTexture()) {
        return;
    }
    const Rect area = getFilledArea();
    if (area.size.isEmpty()) {
        return;
    }
    Vec2 pictureUvs[4];
    m_sprite->getDrawUvs(pictureUvs);
    // Texture coordinates are affine over the picture (flips and atlas turns included).
    const Vec2 uvOrigin = pictureUvs[0];
    // Corner 0 is bottom-left, 1 bottom-right and 3 top-left, so these two differences span the
    // picture. If u starts at 0.2 and spans 0.4, s = 0.5 lands on 0.4.
    const Vec2 uvAcross = pictureUvs[1] - pictureUvs[0];
    const Vec2 uvUp = pictureUvs[3] - pictureUvs[0];
    auto uvAt = [&](float s, float t) { return uvOrigin + uvAcross * s + uvUp * t; };

    const Size& size = getContentSize();
    const AffineTransform& transform = state.nodeToWorld;
    const float x0 = area.getMinX(), x1 = area.getMaxX(), y0 = area.getMinY(), y1 = area.getMaxY();
    const Vec2 corners[4] = {transform.apply(Vec2(x0 * size.width, y0 * size.height)),
                             transform.apply(Vec2(x1 * size.width, y0 * size.height)),
                             transform.apply(Vec2(x1 * size.width, y1 * size.height)),
                             transform.apply(Vec2(x0 * size.width, y1 * size.height))};
    const Vec2 uvs[4] = {uvAt(x0, y0), uvAt(x1, y0), uvAt(x1, y1), uvAt(x0, y1)};

    const Color3B& tint = m_sprite->getColor();
    // The sprite is not visited as a node, so its own colour and opacity are multiplied in here,
    // rounding down: 128 by 128 gives 64.
    const Color4B color(static_cast<std::uint8_t>(unsigned(state.color.r) * tint.r / 255u),
                        static_cast<std::uint8_t>(unsigned(state.color.g) * tint.g / 255u),
                        static_cast<std::uint8_t>(unsigned(state.color.b) * tint.b / 255u),
                        static_cast<std::uint8_t>(unsigned(state.opacity) * m_sprite->getOpacity() / 255u));
    list.addQuad(m_sprite->getTexture(), corners, uvs, color, m_sprite->getBlendMode(),
                 m_sprite->getDrawEffect());
}

} // namespace engine
