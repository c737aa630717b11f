#pragma once
// Turns a text and its style into RGBA pixels with SDL_ttf, in two steps. layout() breaks the
// UTF-8 text into lines ("\n", and word wrap at a maximum line width) and measures the content
// box in points, always at one pixel per point, so that line breaks and sizes are the same in
// every window. rasterize() draws those lines at any pixel scale: shadow, then outline, then
// fill, each line aligned inside the content box, the block aligned vertically inside it.
// placeGlyphs() lays the same lines out as glyphs of the GlyphCache, which is how labels draw;
// rasterize() gives the whole picture at once (inspection, screenshots of a label alone).
// Fonts come from FontCache.

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/render/GlyphCache.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment : std::uint8_t { Left, Center, Right };
enum class TextVAlignment : std::uint8_t { Top, Center, Bottom };

struct TextStyle {
    std::string fontFile;
    float fontSize = 12.f; // pixels per em at one pixel per point
    Color4B fillColor;

    bool outline = false;
    Color4B outlineColor{0, 0, 0, 255};
    float outlineWidth = 0.f; // points; the glyphs grow by it on every side

    // The shadow is a sharp, offset copy of the text's silhouette (outline included). It draws
    // outside the content box and does not change it.
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 255};
    Vec2 shadowOffset; // points, y up

    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
    // Lines longer than this break at spaces, a single longer word between characters. 0: none.
    float maxLineWidth = 0.f;
    // A fixed content box; an axis of 0 takes its extent from the text. A fixed width is also
    // the line width for wrapping.
    Size dimensions;
};

struct TextLayout {
    bool fontFound = false;
    std::vector<std::string> lines;
    Size size; // the content box in points
};

struct RasterizedText {
    int pixelsWide = 0;
    int pixelsHigh = 0;
    std::vector<std::uint8_t> rgba; // straight alpha, rows top to bottom
    // Where the picture lies relative to the content box, in points (y up, origin at the box's
    // bottom-left). It covers the box and any ink outside it (shadow, overflowing lines).
    Rect bounds;
    bool empty() const { return rgba.empty(); }
};

// One glyph of laid-out text, for drawing from the glyph cache: which layer it belongs to and
// where its ink's top-left lies, in pixels from the content box's top-left (y down).
struct PlacedGlyph {
    enum class Layer : std::uint8_t { Shadow, Outline, Fill };
    const GlyphCache::Glyph* glyph = nullptr;
    Layer layer = Layer::Fill;
    int x = 0;
    int y = 0;
};

class TextRasterizer {
public:
    static TextLayout layout(const std::string& text, const TextStyle& style);
    // The same into `out`, reusing its storage (a label that changes its text allocates nothing
    // for lines that fit its earlier ones).
    static void layout(const std::string& text, const TextStyle& style, TextLayout& out);
    // The width in pixels SDL_ttf gives one line of `font` (TTF_SizeUTF8), 0 for an empty one.
    // For a font that places its glyphs plainly (FontCache::placesGlyphsPlainly) and characters
    // the shaper passes through as they are, it is worked out from the glyph cache's metrics
    // without asking SDL_ttf, which would shape the line in fresh buffers every time.
    static int measureLine(TTF_Font* font, const std::string& line);
    // Draws `layout` (made from the same style) with `pixelScale` pixels per point. Empty when
    // there is nothing to draw (no font, no lines, only blank lines).
    static RasterizedText rasterize(const TextLayout& layout, const TextStyle& style, float pixelScale);
    // The same picture as glyphs of the glyph cache, shadow first, then outline, then fill, into
    // `out` (cleared first; its storage is reused). False when there is nothing to draw.
    static bool placeGlyphs(const TextLayout& layout, const TextStyle& style, float pixelScale,
                            std::vector<PlacedGlyph>& out);
};

} // namespace engine
