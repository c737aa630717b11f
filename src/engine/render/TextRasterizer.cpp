#include "engine/render/TextRasterizer.h"

#include "engine/base/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/Texture.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

constexpr int kMaxPixelSide = Texture::kMaxPixelSide;

int toPixels(float v) {
    return static_cast<int>(std::lround(v));
}

// The index just past the UTF-8 character that starts at `i`.
std::size_t nextCharacter(const std::string& s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) {
        ++i;
    }
    return i;
}

// The code point that starts at `i` (invalid bytes read as themselves) and the index after it.
std::uint32_t decodeCharacter(const std::string& s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t end = nextCharacter(s, i);
    std::uint32_t cp = lead;
    if (lead >= 0xF0) {
        cp = lead & 0x07u;
    } else if (lead >= 0xE0) {
        cp = lead & 0x0Fu;
    } else if (lead >= 0xC0) {
        cp = lead & 0x1Fu;
    }
    for (std::size_t k = i + 1; k < end; ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3Fu);
    }
    i = end;
    return cp;
}

// Characters the shaper maps to their own glyph and leaves where the pen is: printable Latin
// up to the combining marks, without the soft hyphen (which it hides).
bool passesThroughShaping(std::uint32_t cp) {
    return (cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp < 0x300 && cp != 0xAD);
}

// A line's width from its glyphs' metrics, as SDL_ttf measures a line of a plainly placed font:
// from the pen's start to the furthest of the last ink edge and the pen's end (which an outline
// pushes out by the stroke on both sides). False where that has not been shown to hold: other
// fonts, other characters, glyphs that reach left of the pen.
bool widthFromGlyphs(TTF_Font* font, const std::string& line, int& width) {
    if (!FontCache::getInstance()->placesGlyphsPlainly(font)) {
        return false;
    }
    GlyphCache* glyphs = GlyphCache::getInstance();
    const int stroke = 2 * std::max(TTF_GetFontOutline(font), 0);
    int pen = 0;
    int right = 0;
    for (std::size_t i = 0; i < line.size();) {
        const std::uint32_t cp = decodeCharacter(line, i);
        const GlyphCache::Metrics* m = passesThroughShaping(cp) ? glyphs->getMetrics(font, cp) : nullptr;
        if (!m || m->minX < 0) {
            return false;
        }
        right = std::max(right, pen + m->maxX);
        pen += m->advance;
        right = std::max(right, pen + stroke);
    }
    width = right;
    return true;
}

// Greedy wrap: words go on the line while it fits; the space at a break is dropped. A word
// wider than the whole line is cut between characters, never inside one.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, float width, std::vector<std::string>& out) {
    const std::size_t firstLine = out.size();
    std::string current;
    bool hasCurrent = false;
    std::size_t start = 0;
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) {
            end = paragraph.size();
        }
        std::string word = paragraph.substr(start, end - start);
        start = end + 1;

        std::string candidate = hasCurrent ? current + " " + word : word;
        if (TextRasterizer::measureLine(font, candidate) <= width) {
            current = std::move(candidate);
            hasCurrent = true;
            continue;
        }
        if (hasCurrent) {
            out.push_back(std::move(current));
            current.clear();
            hasCurrent = false;
        }
        while (TextRasterizer::measureLine(font, word) > width) {
            std::size_t cut = nextCharacter(word, 0); // at least one character per line
            while (cut < word.size()) {
                const std::size_t next = nextCharacter(word, cut);
                if (TextRasterizer::measureLine(font, word.substr(0, next)) > width) {
                    break;
                }
                cut = next;
            }
            out.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        if (!word.empty()) {
            current = std::move(word);
            hasCurrent = true;
        }
    }
    if (hasCurrent || out.size() == firstLine) {
        out.push_back(std::move(current));
    }
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Coverage of a line in white, as a 32-bit surface whose top byte is alpha.
SurfacePtr renderCoverage(TTF_Font* font, const std::string& line) {
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface) {
        Log::warning("cannot render text \"%s\": %s", line.c_str(), TTF_GetError());
        return nullptr;
    }
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    return surface;
}

// Keeps the larger coverage where lines overlap (a line skip shorter than the glyph height).
void addCoverage(const SDL_Surface* surface, int left, int top, std::vector<std::uint8_t>& map, int width,
                 int height) {
    for (int y = 0; y < surface->h; ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= height) {
            continue;
        }
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * surface->pitch);
        std::uint8_t* target = map.data() + static_cast<std::size_t>(ty) * width;
        for (int x = 0; x < surface->w; ++x) {
            const int tx = left + x;
            if (tx >= 0 && tx < width) {
                target[tx] = std::max(target[tx], static_cast<std::uint8_t>(row[x] >> 24));
            }
        }
    }
}

struct Premultiplied {
    float r = 0.f, g = 0.f, b = 0.f, a = 0.f;

    void over(Color4B color, std::uint8_t coverage) {
        const float alpha = color.a / 255.f * (coverage / 255.f);
        if (alpha <= 0.f) {
            return;
        }
        const float keep = 1.f - alpha;
        r = color.r / 255.f * alpha + r * keep;
        g = color.g / 255.f * alpha + g * keep;
        b = color.b / 255.f * alpha + b * keep;
        a = alpha + a * keep;
    }
};

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

// Where an extent starts inside the room it is aligned in (y down for the vertical case).
int alignedOffset(int room, int extent, bool centre, bool end) {
    if (centre) {
        return static_cast<int>(std::floor((room - extent) / 2.0));
    }
    return end ? room - extent : 0;
}
int alignedOffset(int room, int extent, TextHAlignment align) {
    return alignedOffset(room, extent, align == TextHAlignment::Center, align == TextHAlignment::Right);
}
int alignedOffset(int room, int extent, TextVAlignment align) {
    return alignedOffset(room, extent, align == TextVAlignment::Center, align == TextVAlignment::Bottom);
}

// Appends the glyphs of one line of `font` with the line's box at (left, top), as SDL_ttf draws
// the line: the box starts at the leftmost ink or the pen's start, whichever is further left.
void placeLine(TTF_Font* font, const std::string& line, int left, int top, PlacedGlyph::Layer layer,
               std::vector<PlacedGlyph>& out) {
    GlyphCache* cache = GlyphCache::getInstance();
    const std::size_t first = out.size();
    int pen = 0;
    int boxLeft = 0;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < line.size();) {
        const std::uint32_t cp = decodeCharacter(line, i);
        const GlyphCache::Glyph* glyph = cache->getGlyph(font, cp);
        if (!glyph) {
            continue;
        }
        if (previous) {
            pen += GlyphCache::getKerning(font, previous, cp);
        }
        previous = cp;
        boxLeft = std::min(boxLeft, pen + glyph->minX);
        if (glyph->page) {
            out.push_back({glyph, layer, pen + glyph->offsetX, top + glyph->offsetY});
        }
        pen += glyph->advance;
    }
    for (std::size_t k = first; k < out.size(); ++k) {
        out[k].x += left - boxLeft;
    }
}

// The fill font and, with an outline, the stroke font of `style` at `scale` pixels per point.
struct StyleFonts {
    float scale = 1.f;
    int outline = 0; // stroke width in pixels, 0 without an outline
    TTF_Font* fill = nullptr;
    TTF_Font* stroke = nullptr;
};

// False when a font the style needs cannot be opened.
bool openStyleFonts(const TextStyle& style, float pixelScale, StyleFonts& fonts) {
    fonts.scale = pixelScale > 0.f ? pixelScale : 1.f;
    FontCache* cache = FontCache::getInstance();
    const int fontPixels = toPixels(style.fontSize * fonts.scale);
    fonts.outline = style.outline && style.outlineWidth > 0.f
                        ? std::max(1, toPixels(style.outlineWidth * fonts.scale))
                        : 0;
    fonts.fill = cache->getFont(style.fontFile, fontPixels);
    fonts.stroke = fonts.outline > 0 ? cache->getFont(style.fontFile, fontPixels, fonts.outline) : nullptr;
    return fonts.fill && (fonts.outline == 0 || fonts.stroke);
}

} // namespace

int TextRasterizer::measureLine(TTF_Font* font, const std::string& line) {
    if (!font || line.empty()) {
        return 0;
    }
    int w = 0, h = 0;
    if (widthFromGlyphs(font, line, w)) {
        return w;
    }
    return TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0 ? w : 0;
}

TextLayout TextRasterizer::layout(const std::string& text, const TextStyle& style) {
    TextLayout result;
    layout(text, style, result);
    return result;
}

void TextRasterizer::layout(const std::string& text, const TextStyle& style, TextLayout& result) {
    // Lines are assigned over the earlier ones, keeping their buffers; the rest are dropped.
    std::size_t lineCount = 0;
    auto addLine = [&result, &lineCount](const std::string& source, std::size_t at, std::size_t length) {
        if (lineCount < result.lines.size()) {
            result.lines[lineCount].assign(source, at, length);
        } else {
            result.lines.emplace_back(source, at, length);
        }
        ++lineCount;
    };
    result.fontFound = false;
    const Size& fixed = style.dimensions;
    result.size = {std::max(fixed.width, 0.f), std::max(fixed.height, 0.f)};
    // No font named yet (a label made empty and filled in later): nothing to look up or log.
    TTF_Font* font = style.fontFile.empty()
                         ? nullptr
                         : FontCache::getInstance()->getFont(style.fontFile, toPixels(style.fontSize));
    if (!font) {
        result.lines.clear();
        return;
    }
    result.fontFound = true;
    if (text.empty()) {
        result.lines.clear();
        return;
    }

    const float outline = style.outline ? std::max(style.outlineWidth, 0.f) : 0.f;
    const float wrapWidth = fixed.width > 0.f ? fixed.width : style.maxLineWidth;
    const float lineRoom = wrapWidth > 0.f ? std::max(wrapWidth - 2.f * outline, 1.f) : 0.f;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (lineRoom > 0.f) {
            result.lines.resize(lineCount);
            wrapParagraph(font, text.substr(start, end - start), lineRoom, result.lines);
            lineCount = result.lines.size();
        } else {
            addLine(text, start, end - start);
        }
        start = end + 1;
    }
    result.lines.resize(lineCount);

    int widest = 0;
    for (const std::string& line : result.lines) {
        widest = std::max(widest, TextRasterizer::measureLine(font, line));
    }
    if (fixed.width <= 0.f) {
        result.size.width = static_cast<float>(widest) + 2.f * outline;
    }
    if (fixed.height <= 0.f) {
        // In floats: a damaged font's metrics would overflow an int sum.
        result.size.height =
            static_cast<float>(TTF_FontHeight(font)) +
            (static_cast<float>(lineCount) - 1.f) * static_cast<float>(TTF_FontLineSkip(font)) +
            2.f * outline;
    }
}

RasterizedText TextRasterizer::rasterize(const TextLayout& layout, const TextStyle& style, float pixelScale) {
    RasterizedText out;
    if (!layout.fontFound || layout.lines.empty()) {
        return out;
    }
    StyleFonts fonts;
    if (!openStyleFonts(style, pixelScale, fonts)) {
        return out;
    }
    const float scale = fonts.scale;
    const int outline = fonts.outline;
    TTF_Font* fillFont = fonts.fill;
    TTF_Font* strokeFont = fonts.stroke;

    // Pixel coordinates here are y down with the content box at (0, 0). Every extent is checked
    // against the picture bound before it is used: font metrics come from the font file.
    const auto lineCount = static_cast<int>(layout.lines.size());
    const int lineSkip = TTF_FontLineSkip(fillFont);
    const double boxWideExact = std::ceil(static_cast<double>(layout.size.width) * scale);
    const double boxHighExact = std::ceil(static_cast<double>(layout.size.height) * scale);
    const double blockHighExact = static_cast<double>(TTF_FontHeight(fillFont)) + 2.0 * outline +
                                  static_cast<double>(lineCount - 1) * std::max(lineSkip, 0);
    if (std::max({boxWideExact, boxHighExact, blockHighExact}) > kMaxPixelSide || lineSkip < 0) {
        Log::warning("text in %s is too large to draw (%.0f x %.0f pixels, at most %d a side)",
                     style.fontFile.c_str(), boxWideExact, std::max(boxHighExact, blockHighExact),
                     kMaxPixelSide);
        return out;
    }
    const int boxWide = toPixels(layout.size.width * scale);
    const int boxHigh = toPixels(layout.size.height * scale);
    const int blockHigh = static_cast<int>(blockHighExact);
    const int blockTop = alignedOffset(boxHigh, blockHigh, style.vAlign);

    struct Line {
        SurfacePtr fill;
        SurfacePtr stroke;
        int left = 0; // of the outlined glyph box
        int top = 0;
        int wide = 0;
        int high = 0;
    };
    std::vector<Line> lines;
    for (int i = 0; i < lineCount; ++i) {
        const std::string& text = layout.lines[static_cast<std::size_t>(i)];
        if (TextRasterizer::measureLine(fillFont, text) == 0) {
            continue; // blank line: it only takes its place in the block
        }
        Line line;
        line.fill = renderCoverage(fillFont, text);
        if (!line.fill) {
            continue;
        }
        if (outline > 0) {
            line.stroke = renderCoverage(strokeFont, text);
        }
        line.wide = line.stroke ? line.stroke->w : line.fill->w + 2 * outline;
        line.high = line.stroke ? line.stroke->h : line.fill->h + 2 * outline;
        if (line.wide > kMaxPixelSide || line.high > kMaxPixelSide) {
            Log::warning("text in %s is too large to draw (a line of %d x %d pixels, at most %d a side)",
                         style.fontFile.c_str(), line.wide, line.high, kMaxPixelSide);
            return out;
        }
        line.left = alignedOffset(boxWide, line.wide, style.hAlign);
        line.top = blockTop + i * lineSkip;
        lines.push_back(std::move(line));
    }
    if (lines.empty()) {
        return out;
    }

    const int shadowX = style.shadow ? toPixels(style.shadowOffset.x * scale) : 0;
    const int shadowY = style.shadow ? toPixels(-style.shadowOffset.y * scale) : 0;
    int minX = 0, minY = 0, maxX = boxWide, maxY = boxHigh;
    for (const Line& line : lines) {
        minX = std::min({minX, line.left, line.left + shadowX});
        minY = std::min({minY, line.top, line.top + shadowY});
        maxX = std::max({maxX, line.left + line.wide, line.left + line.wide + shadowX});
        maxY = std::max({maxY, line.top + line.high, line.top + line.high + shadowY});
    }
    const int wide = maxX - minX;
    const int high = maxY - minY;
    if (wide <= 0 || high <= 0) {
        return out;
    }
    if (wide > kMaxPixelSide || high > kMaxPixelSide) {
        Log::warning("text in %s is too large to draw (%d x %d pixels, at most %d a side)",
                     style.fontFile.c_str(), wide, high, kMaxPixelSide);
        return out;
    }

    const std::size_t pixelCount = static_cast<std::size_t>(wide) * high;
    std::vector<std::uint8_t> fillCoverage(pixelCount, 0);
    std::vector<std::uint8_t> strokeCoverage(outline > 0 ? pixelCount : 0, 0);
    for (const Line& line : lines) {
        addCoverage(line.fill.get(), line.left + outline - minX, line.top + outline - minY, fillCoverage,
                    wide, high);
        if (line.stroke) {
            addCoverage(line.stroke.get(), line.left - minX, line.top - minY, strokeCoverage, wide, high);
        }
    }

    out.rgba.resize(pixelCount * 4);
    for (int y = 0; y < high; ++y) {
        for (int x = 0; x < wide; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * wide + x;
            Premultiplied p;
            if (style.shadow) {
                const int sx = x - shadowX, sy = y - shadowY;
                if (sx >= 0 && sx < wide && sy >= 0 && sy < high) {
                    const std::size_t si = static_cast<std::size_t>(sy) * wide + sx;
                    const std::uint8_t silhouette =
                        std::max(fillCoverage[si], outline > 0 ? strokeCoverage[si] : std::uint8_t{0});
                    p.over(style.shadowColor, silhouette);
                }
            }
            if (outline > 0) {
                p.over(style.outlineColor, strokeCoverage[i]);
            }
            p.over(style.fillColor, fillCoverage[i]);
            std::uint8_t* px = out.rgba.data() + i * 4;
            if (p.a > 0.f) {
                px[0] = toByte(p.r / p.a);
                px[1] = toByte(p.g / p.a);
                px[2] = toByte(p.b / p.a);
                px[3] = toByte(p.a);
            } else {
                px[0] = px[1] = px[2] = px[3] = 0;
            }
        }
    }
    out.pixelsWide = wide;
    out.pixelsHigh = high;
    out.bounds = Rect(static_cast<float>(minX) / scale, layout.size.height - static_cast<float>(maxY) / scale,
                      static_cast<float>(wide) / scale, static_cast<float>(high) / scale);
    return out;
}

} // namespace engine

namespace engine {

bool TextRasterizer::placeGlyphs(const TextLayout& layout, const TextStyle& style, float pixelScale,
                                 std::vector<PlacedGlyph>& out) {
    out.clear();
    if (!layout.fontFound || layout.lines.empty()) {
        return false;
    }
    StyleFonts fonts;
    if (!openStyleFonts(style, pixelScale, fonts)) {
        return false;
    }
    const float scale = fonts.scale;
    const int outline = fonts.outline;
    TTF_Font* fillFont = fonts.fill;
    TTF_Font* strokeFont = fonts.stroke;
    const int boxWide = toPixels(layout.size.width * scale);
    const int boxHigh = toPixels(layout.size.height * scale);
    const int lineSkip = TTF_FontLineSkip(fillFont);
    const auto lineCount = static_cast<int>(layout.lines.size());
    const int blockHigh = TTF_FontHeight(fillFont) + 2 * outline + (lineCount - 1) * lineSkip;
    const int blockTop = alignedOffset(boxHigh, blockHigh, style.vAlign);
    const int shadowX = style.shadow ? toPixels(style.shadowOffset.x * scale) : 0;
    const int shadowY = style.shadow ? toPixels(-style.shadowOffset.y * scale) : 0;

    // Every line's outline, then every line's fill; the shadow, a shifted copy of the
    // silhouette, is put in front of them afterwards.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
        for (int i = 0; i < lineCount; ++i) {
            const std::string& text = layout.lines[static_cast<std::size_t>(i)];
            const int fillWide = TextRasterizer::measureLine(fillFont, text);
            if (fillWide == 0) {
                continue; // blank line: it only takes its place in the block
            }
            const int wide = outline > 0 ? TextRasterizer::measureLine(strokeFont, text) : fillWide;
            const int left = alignedOffset(boxWide, wide, style.hAlign);
            const int top = blockTop + i * lineSkip;
            if (pass == 0) {
                placeLine(strokeFont, text, left, top, PlacedGlyph::Layer::Outline, out);
            } else {
                placeLine(fillFont, text, left + outline, top + outline, PlacedGlyph::Layer::Fill, out);
            }
        }
    }
    if (style.shadow) {
        const PlacedGlyph::Layer silhouette =
            outline > 0 ? PlacedGlyph::Layer::Outline : PlacedGlyph::Layer::Fill;
        const std::size_t shown = out.size();
        for (std::size_t k = 0; k < shown; ++k) {
            if (out[k].layer == silhouette) {
                out.push_back(
                    {out[k].glyph, PlacedGlyph::Layer::Shadow, out[k].x + shadowX, out[k].y + shadowY});
            }
        }
        // Shadows are drawn first.
        std::rotate(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(shown), out.end());
    }
    return !out.empty();
}

} // namespace engine
