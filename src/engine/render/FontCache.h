#pragma once
// Opened TrueType/OpenType fonts, one per file, pixel size and outline width, shared by every
// label that asks for the same combination. Font files are read once through FileUtils (so asset
// search paths apply) and kept in memory for the fonts made from them. A file that is missing or
// is not a font is logged once and remembered, so asking again stays quiet and cheap.
// The cache owns its fonts; a font pointer it hands out lives until clear() or destroyInstance().

#include "engine/base/Singleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache : public engine::Singleton<FontCache> {
    friend class engine::Singleton<FontCache>;

public:
    // The font at `pixelSize` pixels per em whose glyphs are stroked by `outlinePixels` (0: plain).
    // Null when the file cannot be used. Pixel sizes below 1 are taken as 1.
    TTF_Font* getFont(const std::string& file, int pixelSize, int outlinePixels = 0);
    // True when `font` (one of this cache's) lays a line out as its glyphs side by side, each at
    // the pen and moving it by its own advance: its file has no table that substitutes glyphs or
    // moves them (GSUB, GPOS, kern, morx, mort, kerx, trak), so the shaper has nothing to change.
    // A line's width can then be worked out from the glyphs' metrics. False for other fonts and
    // for files that are not a single plain font (collections).
    bool placesGlyphsPlainly(const TTF_Font* font) const { return m_plainFonts.count(font) != 0; }
    // True once a file has failed to open as a font.
    bool hasFailed(const std::string& file) const { return m_failedFiles.count(file) != 0; }

    std::size_t getFontCount() const { return m_fonts.size(); }
    // Closes every font and forgets the failed files.
    void clear();

    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

private:
    FontCache();
    ~FontCache();
    const std::vector<std::uint8_t>* fileBytes(const std::string& file);

    using Key = std::tuple<std::string, int, int>;
    bool m_ready = false;
    std::map<std::string, std::unique_ptr<std::vector<std::uint8_t>>> m_files;
    std::map<Key, TTF_Font*, std::less<>> m_fonts;
    std::set<std::string> m_failedFiles;
    std::unordered_set<const TTF_Font*> m_plainFonts;
};

} // namespace engine
