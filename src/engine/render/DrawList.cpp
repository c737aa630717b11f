/*
 * Collects a frame's triangles into flat vertex and index arrays, with commands that each cover
 * one contiguous run of indices. The add methods first ask commandFor for the command to extend,
 * then append geometry and raise that command's indexCount. The top of the clip stack at that
 * moment is stored in the command, so later pushes and pops leave it alone.
 */
#include "engine/render/DrawList.h"

namespace engine {

void DrawList::clear() {
    m_vertices.clear();
    m_indices.clear();
    m_commands.clear();
    m_clips.clear();
}

// Only the last command may be extended: joining an earlier one would change paint order and break
// its contiguous index run. Call it before appending indices, because a new command takes the
// current index count as its firstIndex. The returned reference holds only until the next command
// is pushed.
DrawCommand& DrawList::commandFor(const Texture* texture, BlendMode blend, DrawEffect effect) {
    const bool clipped = !m_clips.empty();
    const Rect clip = clipped ? m_clips.back() : Rect();
    if (!m_commands.empty()) {
        DrawCommand& last = m_commands.back();
        if (last.texture == texture && last.blend == blend && last.effect == effect && last.clipped == clipped &&
            (!clipped || last.clip == clip)) {
            return last;
        }
    }
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.blend = blend;
    cmd.effect = effect;
    cmd.clipped = clipped;
    cmd.clip = clip;
    cmd.firstIndex = static_cast<std::uint32_t>(m_indices.size());
    m_commands.push_back(cmd);
    return m_commands.back();
}

void DrawList::addQuad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color4B color,
                       BlendMode blend, DrawEffect effect) {
    // With blending None a fully transparent quad can still overwrite pixels, so it is kept.
    if (color.a == 0 && blend != BlendMode::None) {
        return;
    }
    DrawCommand& cmd = commandFor(texture, blend, effect);
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    for (int i = 0; i < 4; ++i) {
        m_vertices.push_back({corners[i], uvs[i], color});
    }
    // With 8 vertices already stored, base is 8 and the triangles are 8, 9, 10 and 8, 10, 11.
    const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    m_indices.insert(m_indices.end(), quad, quad + 6);
    cmd.indexCount += 6;
}

void DrawList::addTriangles(const Texture* texture, const DrawVertex* vertices, std::size_t vertexCount,
                            const std::uint32_t* indices, std::size_t indexCount, BlendMode blend,
                            DrawEffect effect) {
    if (vertexCount == 0 || indexCount == 0) {
        return;
    }
    DrawCommand& cmd = commandFor(texture, blend, effect);
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i) {
        m_indices.push_back(base + indices[i]);
    }
    cmd.indexCount += static_cast<std::uint32_t>(indexCount);
}

void DrawList::scaleAlpha(std::size_t firstVertex, float factor) {
    // Clamping keeps the product within a byte; the added 0.5 rounds, so alpha 255 at factor 0.5
    // becomes 128.
    factor = factor < 0.f ? 0.f : (factor > 1.f ? 1.f : factor);
    for (std::size_t i = firstVertex; i < m_vertices.size(); ++i) {
        m_vertices[i].color.a = static_cast<std::uint8_t>(m_vertices[i].color.a * factor + 0.5f);
    }
}

void DrawList::pushClip(const Rect& rect) {
    // Each entry is already cut by those below it, so the top alone is the effective clip and
    // popping restores the previous one.
    m_clips.push_back(m_clips.empty() ? rect : m_clips.back().intersection(rect));
}

void DrawList::popClip() {
    if (!m_clips.empty()) {
        m_clips.pop_back();
    }
}

} // namespace engine
