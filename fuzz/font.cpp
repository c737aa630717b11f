// Font files, opened and rasterised with an outline and a shadow.
#include "FuzzSupport.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture.h"

#include <fstream>

// Stores the input as a font file, lays out and draws a fixed two-line text with it, and checks
// the picture's size.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::dataDir() + "fuzz.ttf";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // layout opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::TextStyle style;
    style.fontFile = path;
    style.fontSize = 24.f;
    style.outline = true;
    style.outlineWidth = 2.f;
    style.shadow = true;
    style.shadowOffset = engine::Vec2(2.f, -2.f);
    const engine::TextLayout layout = engine::TextRasterizer::layout("Ag 12\nW", style);
    const engine::RasterizedText picture = engine::TextRasterizer::rasterize(layout, style, 2.f);
    fuzz::require(picture.pixelsWide <= engine::Texture::kMaxPixelSide &&
                      picture.pixelsHigh <= engine::Texture::kMaxPixelSide,
                  "text pictures stay within the bound");
    // The path is the same for each input, so a cached font must not outlive its file's contents.
    engine::FontCache::destroyInstance();
    return 0;
}
