/*
 * Wraps the base widget's traversal in an optional clip and paints an optional colour fill over
 * the content box. The clip surrounds the whole base visit, so it covers the fill as well as the
 * children.
 */
#include "engine/ui/Layout.h"

#include "engine/render/DrawList.h"

namespace engine {

RefPtr<Layout> Layout::create() {
    return createObject<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) {
        return false;
    }
    setCascadeOpacityEnabled(true);
    return true;
}

void Layout::setBackgroundColor(const Color3B& color, std::uint8_t opacity) {
    m_hasBackground = true;
    m_backgroundColor = color;
    m_backgroundOpacity = opacity;
}

void Layout::removeBackgroundColor() {
    m_hasBackground = false;
}

void Layout::visit(DrawList& list, const VisitState& parent) {
    if (!isVisible() || !m_clippingEnabled) {
        Widget::visit(list, parent);
        return;
    }
    // The clip is wanted in world space before the base visit runs, so the transform is worked out
    // here. Each push needs its pop after the subtree, or later nodes would be clipped too.
    const AffineTransform nodeToWorld = getNodeToParentTransform().then(parent.parentToWorld);
    const Size& size = getContentSize();
    list.pushClip(nodeToWorld.apply(Rect(0.f, 0.f, size.width, size.height)));
    Widget::visit(list, parent);
    list.popClip();
}

void Layout::draw(DrawList& list, const DrawState& state) {
    if (!m_hasBackground) {
        return;
    }
    const Size& size = getContentSize();
    const Vec2 corners[4] = {
        state.nodeToWorld.apply(Vec2(0.f, 0.f)),
        state.nodeToWorld.apply(Vec2(size.width, 0.f)),
        state.nodeToWorld.apply(Vec2(size.width, size.height)),
        state.nodeToWorld.apply(Vec2(0.f, size.height)),
    };
    const Vec2 uvs[4] = {};
    const Color3B& c = m_backgroundColor;
    // Channels multiply as fractions of 255, rounded down: a fill opacity of 128 under a displayed
    // opacity of 128 gives 16384 / 255 = 64.
    const Color4B color(static_cast<std::uint8_t>(unsigned(c.r) * state.color.r / 255u),
                        static_cast<std::uint8_t>(unsigned(c.g) * state.color.g / 255u),
                        static_cast<std::uint8_t>(unsigned(c.b) * state.color.b / 255u),
                        static_cast<std::uint8_t>(unsigned(m_backgroundOpacity) * state.opacity / 255u));
    list.addQuad(nullptr, corners, uvs, color);
}

} // namespace engine
