/*
 * Draws into an SDL surface in memory through a software renderer, then copies the result into a
 * byte buffer that the pixel getters and the PNG writer read. The constructor builds surface,
 * renderer and drawer in that order, each needing the one before, and the destructor takes them
 * down in reverse. A render must succeed before there are pixels to read or save.
 */
#include "engine/backends/sdl/SdlScreenshot.h"

#include "engine/base/Log.h"
#include "engine/core/DesignFit.h"
#include "engine/render/PngCodec.h"

#include <cmath>

namespace engine {

// Each failure returns early and leaves m_renderer null, which isValid() reports; render() then
// stops before it touches the missing drawer.
SdlScreenshot::SdlScreenshot(int width, int height) : m_width(width), m_height(height) {
    if (width <= 0 || height <= 0) {
        Log::error("screenshot: invalid size %dx%d", width, height);
        return;
    }
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m_surface) {
        Log::error("screenshot: cannot create a %dx%d surface: %s", width, height, SDL_GetError());
        return;
    }
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_renderer) {
        Log::error("screenshot: cannot create the software renderer: %s", SDL_GetError());
        return;
    }
    m_drawer = std::make_unique<SdlDrawListRenderer>(m_renderer);
}

SdlScreenshot::~SdlScreenshot() {
    m_drawer.reset(); // its textures belong to the renderer
    if (m_renderer) {
        SDL_DestroyRenderer(m_renderer);
    }
    if (m_surface) {
        SDL_FreeSurface(m_surface);
    }
}

bool SdlScreenshot::render(const DrawList& list, Size designSize, Color4B background) {
    if (!isValid()) {
        return false;
    }
    // Kept so that getPixelAtDesignPoint() can repeat the fit this frame was drawn with.
    m_designSize = designSize;
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, background.r, background.g, background.b, background.a);
    SDL_RenderClear(m_renderer);
    if (!m_drawer->render(list, designSize)) {
        return false;
    }
    // The cast comes first so that the product is computed in std::size_t, not int.
    m_pixels.resize(static_cast<std::size_t>(m_width) * m_height * 4);
    // RGBA32 means the bytes R, G, B, A in memory on any byte order; SDL converts from the
    // surface's ARGB8888. The pitch of m_width * 4 leaves no padding between rows, which
    // getPixel() and the PNG writer rely on.
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, m_pixels.data(), m_width * 4) !=
        0) {
        Log::error("screenshot: cannot read the pixels back: %s", SDL_GetError());
        m_pixels.clear();
        return false;
    }
    return true;
}

Color4B SdlScreenshot::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || m_pixels.empty()) {
        return Color4B(0, 0, 0, 0);
    }
    // Four bytes per pixel, row by row: at width 100, pixel (3, 2) starts at (2 * 100 + 3) * 4 =
    // 812.
    const std::size_t i = (static_cast<std::size_t>(y) * m_width + x) * 4;
    return Color4B(m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3]);
}

Color4B SdlScreenshot::getPixelAtDesignPoint(Vec2 point) const {
    if (m_designSize.isEmpty()) {
        return Color4B(0, 0, 0, 0);
    }
    const Vec2 pixel =
        DesignFit::compute(m_designSize, Size(static_cast<float>(m_width), static_cast<float>(m_height)))
            .toWindow(point);
    // A plain cast would round -0.5 to 0 and return an edge pixel; floor gives -1, which
    // getPixel() answers with transparent black.
    return getPixel(static_cast<int>(std::floor(pixel.x)), static_cast<int>(std::floor(pixel.y)));
}

bool SdlScreenshot::savePng(const std::string& path) const {
    if (m_pixels.empty()) {
        Log::error("screenshot: nothing rendered to save as %s", path.c_str());
        return false;
    }
    // Saved from the read-back copy so that the file shows exactly what getPixels() returns.
    std::string why;
    const bool ok = PngCodec::write(path, m_pixels.data(), m_width, m_height, why);
    if (!ok) {
        Log::error("screenshot: cannot write %s: %s", path.c_str(), why.c_str());
    }
    return ok;
}

std::vector<std::uint8_t> SdlScreenshot::capture(const DrawList& list, Size designSize, int width, int height,
                                                 const std::string& pngPath) {
    SdlScreenshot shot(width, height);
    if (!shot.render(list, designSize)) {
        return {};
    }
    // A PNG that cannot be written also gives an empty result, even though the picture was drawn.
    if (!pngPath.empty() && !shot.savePng(pngPath)) {
        return {};
    }
    return shot.m_pixels;
}

} // namespace engine
