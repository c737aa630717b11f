#pragma once
// Renders a draw list off screen with SDL's software renderer (no window, no video driver) at
// a chosen pixel size, keeps the pixels for reading and writes them as PNG. Headless runs,
// tests and tools take their screenshots with it. One object can render many frames; it
// keeps its uploaded textures between them.

#include "engine/backends/sdl/SdlDrawListRenderer.h"

#include <memory>
#include <string>

namespace engine {

class SdlScreenshot {
public:
    SdlScreenshot(int width, int height);
    ~SdlScreenshot();
    SdlScreenshot(const SdlScreenshot&) = delete;
    SdlScreenshot& operator=(const SdlScreenshot&) = delete;

    // False when the surface or the software renderer could not be made (one log line).
    bool isValid() const { return m_renderer != nullptr; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    // Clears to `background`, draws `list` (laid out on `designSize`) and reads the pixels back.
    [[nodiscard]] bool render(const DrawList& list, Size designSize,
                              Color4B background = Color4B(0, 0, 0, 255));
    // RGBA, 8 bits each, rows top to bottom; empty before the first render.
    const std::vector<std::uint8_t>& getPixels() const { return m_pixels; }
    // The pixel at (x, y) counted from the top-left; transparent black outside.
    Color4B getPixel(int x, int y) const;
    // The pixel under a design point (y up) of the last render.
    Color4B getPixelAtDesignPoint(Vec2 point) const;
    [[nodiscard]] bool savePng(const std::string& path) const;

    // One call: renders `list` at width x height, writes the PNG when `pngPath` is not empty and
    // returns the pixels (empty on failure).
    static std::vector<std::uint8_t> capture(const DrawList& list, Size designSize, int width, int height,
                                             const std::string& pngPath);

private:
    int m_width = 0;
    int m_height = 0;
    Size m_designSize;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlDrawListRenderer> m_drawer;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace engine
