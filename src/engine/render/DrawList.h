#pragma once
// What one frame draws: textured, coloured triangles in design coordinates (y up), grouped into
// commands that share a texture, blend mode, clip rectangle and effect. Nodes append to it while
// the tree is visited; a backend submits it (SDL_RenderGeometry on desktop, the software
// renderer for screenshots).

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture;

enum class BlendMode : std::uint8_t { Alpha, Additive, None };
// A per-command pixel effect. Greyscale is how locked characters are shown.
enum class DrawEffect : std::uint8_t { None, Greyscale };

struct DrawVertex {
    Vec2 position;
    Vec2 uv;
    Color4B color;
};

struct DrawCommand {
    const Texture* texture = nullptr; // null: solid colour
    BlendMode blend = BlendMode::Alpha;
    DrawEffect effect = DrawEffect::None;
    bool clipped = false;
    Rect clip;                        // design coordinates, when clipped
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class DrawList {
public:
    void clear();

    // Appends a quad; corners in the order bottom-left, bottom-right, top-right, top-left.
    void addQuad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color4B color,
                 BlendMode blend = BlendMode::Alpha, DrawEffect effect = DrawEffect::None);
    // Appends indexed triangles (indices relative to `vertices`).
    void addTriangles(const Texture* texture, const DrawVertex* vertices, std::size_t vertexCount,
                      const std::uint32_t* indices, std::size_t indexCount, BlendMode blend = BlendMode::Alpha,
                      DrawEffect effect = DrawEffect::None);

    // Clip rectangles nest: the effective clip is the intersection of all pushed ones.
    void pushClip(const Rect& rect);
    void popClip();

    // Multiplies the alpha of every vertex from `firstVertex` on by `factor` (0..1).
    void scaleAlpha(std::size_t firstVertex, float factor);

    const std::vector<DrawVertex>& vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& indices() const { return m_indices; }
    const std::vector<DrawCommand>& commands() const { return m_commands; }
    std::size_t triangleCount() const { return m_indices.size() / 3; }

private:
    DrawCommand& commandFor(const Texture* texture, BlendMode blend, DrawEffect effect);

    std::vector<DrawVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<DrawCommand> m_commands;
    std::vector<Rect> m_clips;
};

} // namespace engine
