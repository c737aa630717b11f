/*
 * Rasterises glyphs on first request and packs their ink into shared atlas textures. getGlyph
 * looks in the map and otherwise runs rasterize, which measures the glyph, crops it to its ink,
 * gets a spot from place and uploads the pixels there. getMetrics keeps a separate map and touches
 * no page. Both maps are keyed by font pointer, so the cache must be cleared before a font is
 * closed: a later font could be given the same address.
 */
#include "engine/render/GlyphCache.h"

#include "engine/base/Log.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <memory>

namespace engine {
namespace {

constexpr int kPageSize = 512;
// A transparent border around each glyph's ink, part of its quad: sampling at the quad's edge
// reads the border, never a neighbour's ink (and a renderer that maps edges a texel short loses
// nothing).
constexpr int kPadding = 1;

GlyphCache*& instance() {
    static GlyphCache* cache = nullptr;
    return cache;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

} // namespace

GlyphCache* GlyphCache::getInstance() {
    if (!instance()) {
        instance() = new GlyphCache();
    }
    return instance();
}

GlyphCache* GlyphCache::getInstanceIfExists() {
    return instance();
}

void GlyphCache::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

// m_openPage points into a texture held by m_pages, so it is reset along with the shelf; the next
// glyph then starts a new page.
void GlyphCache::clear() {
    m_glyphs.clear();
    m_metrics.clear();
    m_pages.clear();
    m_openPage = nullptr;
    m_shelfX = m_shelfY = m_shelfHigh = 0;
}

int GlyphCache::getKerning(TTF_Font* font, std::uint32_t previous, std::uint32_t codepoint) {
    const int kerning = TTF_GetFontKerningSizeGlyphs32(font, previous, codepoint);
    return kerning > 0 || kerning < 0 ? kerning : 0;
}

const GlyphCache::Metrics* GlyphCache::getMetrics(TTF_Font* font, std::uint32_t codepoint) {
    if (!font) {
        return nullptr;
    }
    const Key key{font, codepoint};
    auto it = m_metrics.find(key);
    // A glyph the font lacks is stored too, with provided false, so asking again does not query
    // the font.
    if (it == m_metrics.end()) {
        KnownMetrics known;
        Metrics& m = known.metrics;
        int minY = 0, maxY = 0;
        known.provided = TTF_GlyphIsProvided32(font, codepoint) != 0 &&
                         TTF_GlyphMetrics32(font, codepoint, &m.minX, &m.maxX, &minY, &maxY, &m.advance) == 0;
        it = m_metrics.emplace(key, known).first;
    }
    return it->second.provided ? &it->second.metrics : nullptr;
}

const GlyphCache::Glyph* GlyphCache::getGlyph(TTF_Font* font, std::uint32_t codepoint) {
    if (!font) {
        return nullptr;
    }
    const Key key{font, codepoint};
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) {
        return &it->second;
    }
    Glyph glyph;
    if (!rasterize(font, codepoint, glyph)) {
        return nullptr;
    }
    // References to unordered_map elements survive rehashing, so pointers handed out earlier stay
    // valid as glyphs are added.
    return &m_glyphs.emplace(key, glyph).first->second;
}

// False means the font gave no metrics. True with a null page means there is nothing to draw,
// though the advance still counts.
bool GlyphCache::rasterize(TTF_Font* font, std::uint32_t codepoint, Glyph& glyph) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        Log::warning("font has no glyph U+%04X: %s", static_cast<unsigned>(codepoint), TTF_GetError());
        return false;
    }
    glyph.minX = minX;
    glyph.advance = advance;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255}));
    if (!surface) {
        return true; // no ink (a space): it only advances the pen
    }
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!surface) {
            return true;
        }
    }
    // The ink's box inside the glyph's line-high surface.
    int left = surface->w, right = -1, top = surface->h, bottom = -1;
    // The box starts inverted (left at the width, right at -1), so a surface without a single
    // covered pixel leaves right below left. Rows are stepped in bytes because pitch may exceed
    // the width times four.
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if (row[x] >> 24) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left) {
        return true;
    }
    // Ink in columns 3 to 10 is 8 wide, and the border on both sides makes the box 10.
    const int inkWide = right - left + 1;
    const int inkHigh = bottom - top + 1;
    glyph.wide = inkWide + 2 * kPadding;
    glyph.high = inkHigh + 2 * kPadding;
    // SDL_ttf puts the pen at the surface's left edge unless the glyph reaches left of it.
    glyph.offsetX = left + std::min(0, minX) - kPadding;
    // The surface is as high as the line, so the ink's first row is its distance from the line's
    // top; the border moves the box up by one.
    glyph.offsetY = top - kPadding;
    if (!place(glyph.wide, glyph.high, glyph.page, glyph.pageX, glyph.pageY)) {
        // wide and high stay set here, so a null page, not a zero size, marks a glyph that cannot
        // be drawn.
        glyph.page = nullptr;
        return true;
    }
    // White everywhere (so that filtering at the border blends no dark fringe), alpha the ink.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(glyph.wide) * glyph.high * 4, 255);
    for (int y = 0; y < glyph.high; ++y) {
        for (int x = 0; x < glyph.wide; ++x) {
            rgba[(static_cast<std::size_t>(y) * glyph.wide + x) * 4 + 3] = 0;
        }
    }
    for (int y = 0; y < inkHigh; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                   static_cast<std::ptrdiff_t>(top + y) * surface->pitch);
        for (int x = 0; x < inkWide; ++x) {
            // ARGB8888 holds alpha in the top byte. Shifting the target by kPadding leaves the
            // outer ring of the box at alpha 0.
            rgba[(static_cast<std::size_t>(y + kPadding) * glyph.wide + x + kPadding) * 4 + 3] =
                static_cast<std::uint8_t>(row[left + x] >> 24);
        }
    }
    glyph.page->updateRegion(glyph.pageX, glyph.pageY, glyph.wide, glyph.high, rgba.data());
    return true;
}

// Fills the open page left to right in shelves, each as high as its tallest box. Space left on a
// finished shelf or page is not revisited.
bool GlyphCache::place(int wide, int high, Texture*& page, int& x, int& y) {
    // rasterize has already added the border, so these equal wide and high.
    const int paddedWide = wide;
    const int paddedHigh = high;
    auto newPage = [this](int w, int h) -> Texture* {
        RefPtr<Texture> texture = Texture::createFromPixels(
            w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 0), 1.f, "glyphs");
        if (!texture) {
            return nullptr;
        }
        m_pages.push_back(texture);
        return texture.get();
    };
    // An oversized box leaves m_openPage and the shelf untouched, so smaller glyphs go on filling
    // the shared page.
    if (paddedWide > kPageSize || paddedHigh > kPageSize) {
        if (wide > Texture::kMaxPixelSide || high > Texture::kMaxPixelSide) {
            Log::warning("glyph of %d x %d pixels refused (beyond %d a side)", wide, high,
                         Texture::kMaxPixelSide);
            return false;
        }
        page = newPage(wide, high); // a page of its own
        x = y = 0;
        return page != nullptr;
    }
    // At m_shelfX 500 a box 20 wide would end at 520, past 512, so it starts a new shelf below the
    // tallest box of the current one.
    if (m_openPage && m_shelfX + paddedWide > kPageSize) {
        m_shelfY += m_shelfHigh;
        m_shelfX = 0;
        m_shelfHigh = 0;
    }
    // Tested after the shelf change, since that may have moved m_shelfY: a box 40 high at 480
    // would reach 520 and needs a new page. If creating it fails, m_openPage stays null and the
    // next call tries again.
    if (!m_openPage || m_shelfY + paddedHigh > kPageSize) {
        m_openPage = newPage(kPageSize, kPageSize);
        m_shelfX = m_shelfY = m_shelfHigh = 0;
        if (!m_openPage) {
            return false;
        }
    }
    page = m_openPage;
    x = m_shelfX;
    y = m_shelfY;
    m_shelfX += paddedWide;
    m_shelfHigh = std::max(m_shelfHigh, paddedHigh);
    return true;
}

} // namespace engine
