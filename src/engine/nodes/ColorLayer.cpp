/*
 * Draws one untextured quad over the node's content box. The shorter init overloads funnel into
 * the one taking a colour and a size, which splits the colour into node colour and opacity; draw
 * then reads both back from the state it is handed.
 */
#include "engine/nodes/ColorLayer.h"

#include "engine/core/Director.h"
#include "engine/render/DrawList.h"

namespace engine {

RefPtr<ColorLayer> ColorLayer::create() {
    return createObject<ColorLayer>();
}
RefPtr<ColorLayer> ColorLayer::create(const Color4B& color) {
    return createObject<ColorLayer>(color);
}
RefPtr<ColorLayer> ColorLayer::create(const Color4B& color, float width, float height) {
    return createObject<ColorLayer>(color, width, height);
}

bool ColorLayer::init() {
    return init(Color4B(0, 0, 0, 0));
}

bool ColorLayer::init(const Color4B& color) {
    // Read once here: a later change of the design size does not resize the layer.
    const Size design = Director::getInstance()->getDesignSize();
    return init(color, design.width, design.height);
}

bool ColorLayer::init(const Color4B& color, float width, float height) {
    if (!Node::init()) {
        return false;
    }
    setColor(color.rgb());
    // Alpha is stored apart from the colour because draw takes it from state.opacity.
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(DrawList& list, const DrawState& state) {
    const Size& size = getContentSize();
    // A box without area adds no quad to the list.
    if (size.isEmpty()) {
        return;
    }
    const AffineTransform& t = state.nodeToWorld;
    const Vec2 corners[4] = {t.apply(Vec2(0.f, 0.f)), t.apply(Vec2(size.width, 0.f)),
                             t.apply(Vec2(size.width, size.height)), t.apply(Vec2(0.f, size.height))};
    const Vec2 uvs[4] = {{0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}};
    list.addQuad(nullptr, corners, uvs, Color4B(state.color, state.opacity));
}

} // namespace engine
