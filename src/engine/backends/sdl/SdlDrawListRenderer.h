#pragma once
// Submits a draw list to an SDL renderer with SDL_RenderGeometry: design points (y up) are
// scaled to fit the renderer's output pixels (y down) with their aspect kept and centred
// (DesignFit; the caller's clear colour shows in the bars), clip rectangles become SDL clip
// rectangles, blend modes map to SDL's. Textures are uploaded on first use and again when
// their version changes. SDL_RenderGeometry has no shaders, so the greyscale effect draws a
// grey copy of the texture made from its CPU pixels (cached per texture and version).
// With upload-ahead on, a frame that uploaded nothing also sends one picture of the texture
// cache that is decoded but not uploaded yet (decoded ahead by a background load) and frees its
// pixels: its first draw then costs no upload, and its CPU copy is not kept until that draw.
// When there is none, it sends a glyph page whose glyphs changed since it was last sent (text
// readied by a warm-up before it shows).
// With warm-up on, every frame after the first also draws, before its list, one solid-colour
// pixel in one blend mode until each mode has been drawn once: a GL driver that builds its pixel
// program per draw state on first use (the software one, for several milliseconds) does it then,
// during the splash, not on the frame a dimmed dialog first appears. The pixel is black and opaque or fully
// transparent, over the caller's black clear, and the list draws over it: the picture is unchanged.
// A command that covers what lies under it whatever its blend mode (an opaque picture or a solid
// colour, under vertices of full alpha) is drawn without blending: the same pixels, which the
// software GL driver fills with less work. When such a command is one axis-aligned rectangle,
// the commands before it are clipped to leave out a band it hides (OpaqueCover), or skipped when
// it hides them whole: the same picture again, with fewer pixels filled.
// The renderer is not owned and must outlive this object. Uploaded textures keep their source
// texture alive and are dropped once nothing else holds the source.

#include "engine/math/Size.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class SdlDrawListRenderer {
public:
    explicit SdlDrawListRenderer(SDL_Renderer* renderer);
    ~SdlDrawListRenderer();
    SdlDrawListRenderer(const SdlDrawListRenderer&) = delete;
    SdlDrawListRenderer& operator=(const SdlDrawListRenderer&) = delete;

    // Draws `list`, laid out on a design area of `designSize`, fitted into the renderer's
    // output; nothing is drawn outside the design area. The caller clears and presents. False when nothing
    // could be drawn (one log line).
    [[nodiscard]] bool render(const DrawList& list, Size designSize);

    // Off by default: a one-off renderer (a screenshot) should not pick up the cache's pictures.
    void setUploadAhead(bool on) { m_uploadAhead = on; }
    // Off by default, for the same reason; expects a black clear before each render.
    void setWarmUp(bool on) { m_warmUp = on; }
    // Draw states not warmed up yet (0 when warm-up is off or done).
    std::size_t getColdDrawStates() const;

    // Destroys every uploaded texture (before the SDL renderer goes, or after it was recreated).
    void releaseTextures();
    std::size_t getUploadedTextureCount() const { return m_textures.size(); }
    // Uploads so far, plain and grey copies together (a texture that did not change is not sent again).
    std::uint64_t getUploadCount() const { return m_uploadCount; }

    // The grey copy's pixels: luma of each pixel (0.299 R + 0.587 G + 0.114 B), alpha kept.
    static std::vector<std::uint8_t> greyscalePixels(const std::vector<std::uint8_t>& rgba);
    // SDL's blend mode for ours.
    static SDL_BlendMode toSdlBlendMode(BlendMode mode);
    // Whether every pixel's alpha is 255 (RGBA bytes).
    static bool isOpaque(const std::vector<std::uint8_t>& rgba);
    // The blend mode a command is submitted with: Alpha becomes None when the command covers what
    // lies under it anyway, its picture opaque (or none: a solid colour) and every vertex of
    // [first, last) at full alpha.
    static BlendMode blendToSubmit(BlendMode blend, bool pictureOpaque, const DrawVertex* first,
                                   const DrawVertex* last);

private:
    struct Upload {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        bool opaque = false; // every pixel's alpha is 255
    };
    struct Entry {
        RefPtr<Texture> source;
        Upload plain;
        Upload grey;
    };

    // One command as it goes to SDL.
    struct Submit {
        SDL_Rect clip{};            // output pixels; cut by what later commands hide
        const Upload* uploaded = nullptr;
        const int* first = nullptr; // its indices
        int count = 0;
        int low = 0;                // the vertex range they reach
        int high = 0;
        BlendMode blend = BlendMode::Alpha;
        bool covers = false;        // one of its quads replaces every pixel of `covered`
        SDL_Rect covered{};
    };

    const Upload* textureFor(const Texture* texture, DrawEffect effect);
    // Whether a quad of the command replaces every pixel under it, and the largest such box.
    static void findCover(Submit& submit, const SDL_Vertex* vertices, const DrawVertex* source);
    // Cuts each command's clip to what no later covering command hides (OpaqueCover).
    void trimHiddenParts(const SDL_Vertex* vertices);
    bool upload(Upload& slot, const Texture& source, const std::vector<std::uint8_t>& pixels);
    void dropUnusedTextures();
    void uploadAhead();
    // Its plain picture is on the GPU at its current version.
    bool isUploaded(const Texture& texture) const;
    void warmUpNext(const SDL_Rect& area);

    SDL_Renderer* m_renderer = nullptr;
    std::unordered_map<std::uint64_t, Entry> m_textures;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices; // one command's, relative to its first vertex
    std::vector<Submit> m_submits;
    std::uint64_t m_uploadCount = 0;
    bool m_loggedFailure = false;
    bool m_uploadAhead = false;
    bool m_warmUp = false;
    std::size_t m_renders = 0;
    std::size_t m_warmedStates = 0;
};

} // namespace engine
