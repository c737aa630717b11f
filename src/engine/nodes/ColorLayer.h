#pragma once
// A rectangle of solid colour: the full design area by default (dimming backdrops, fade
// covers) or a given size. The colour's alpha is the node's opacity, so fades act on it.

#include "engine/math/Color.h"
#include "engine/scene/Node.h"

namespace engine {

class ColorLayer : public Node {
public:
    // Transparent black over the design area.
    static RefPtr<ColorLayer> create();
    static RefPtr<ColorLayer> create(const Color4B& color);
    static RefPtr<ColorLayer> create(const Color4B& color, float width, float height);

    bool init() override;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    void draw(DrawList& list, const DrawState& state) override;
};

} // namespace engine
