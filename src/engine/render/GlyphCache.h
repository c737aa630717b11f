#pragma once
// Glyphs of the opened fonts, each rasterised once into an atlas page and then drawn as a quad:
// a label that changes its text draws from what is here and rasterises nothing new. A glyph
// is kept per font (FontCache's font: file, pixel size and outline width) and character, as
// white coverage (RGB 255, alpha the coverage), so fill, outline and shadow colours are vertex
// colours. Pages are 512 x 512 textures filled shelf by shelf (a bigger glyph gets a page of
// its own); adding a glyph changes its page's pixels, which the renderer uploads again.
// Placement follows SDL_ttf's line rendering: each glyph's ink offset from the pen and its
// advance, with the font's kerning between pairs.
// The cache owns its pages; glyph pointers live until clear(). FontCache clears it when it
// closes its fonts and destroys it with itself.

#include "engine/render/Texture.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class GlyphCache {
public:
    struct Glyph {
        Texture* page = nullptr; // null for a glyph without ink (a space)
        // The glyph's box in the page (its ink and a transparent border), in pixels.
        int pageX = 0;
        int pageY = 0;
        int wide = 0;
        int high = 0;
        // That box's offset from the pen position (x) and from the top of the line (y, down).
        int offsetX = 0;
        int offsetY = 0;
        // The glyph's left bearing as SDL_ttf measures it (where a line's box starts).
        int minX = 0;
        int advance = 0;
    };

    // A glyph's extent as SDL_ttf measures it, in pixels from the pen: the ink's left and right
    // edges (an outlined font's include the stroke) and the pen's advance.
    struct Metrics {
        int minX = 0;
        int maxX = 0;
        int advance = 0;
    };

    static GlyphCache* getInstance();
    static GlyphCache* getInstanceIfExists();
    static void destroyInstance();

    // The glyph of `codepoint` in `font`; null when the font has none (one log line per font).
    const Glyph* getGlyph(TTF_Font* font, std::uint32_t codepoint);
    // The metrics of `codepoint` in `font`, read once and kept (nothing is rasterised); null
    // when the font provides no glyph for it.
    const Metrics* getMetrics(TTF_Font* font, std::uint32_t codepoint);
    // Kerning in pixels between two characters of `font`.
    static int getKerning(TTF_Font* font, std::uint32_t previous, std::uint32_t codepoint);

    std::size_t getGlyphCount() const { return m_glyphs.size(); }
    std::size_t getPageCount() const { return m_pages.size(); }
    const std::vector<RefPtr<Texture>>& getPages() const { return m_pages; }
    void clear();

    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

private:
    GlyphCache() = default;
    ~GlyphCache() = default;
    bool rasterize(TTF_Font* font, std::uint32_t codepoint, Glyph& glyph);
    // Room for a wide x high box: the page and the box's top-left. False when there is none.
    bool place(int wide, int high, Texture*& page, int& x, int& y);

    struct Key {
        const TTF_Font* font;
        std::uint32_t codepoint;
        bool operator==(const Key& other) const { return font == other.font && codepoint == other.codepoint; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.font) ^
                   (static_cast<std::size_t>(k.codepoint) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<Key, Glyph, KeyHash> m_glyphs;
    struct KnownMetrics {
        bool provided = false;
        Metrics metrics;
    };
    std::unordered_map<Key, KnownMetrics, KeyHash> m_metrics;
    std::vector<RefPtr<Texture>> m_pages;
    // The shelf being filled on the last shared page.
    int m_shelfX = 0;
    int m_shelfY = 0;
    int m_shelfHigh = 0;
    Texture* m_openPage = nullptr;
};

} // namespace engine
