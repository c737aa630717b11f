#include "engine/render/FontCache.h"

#include "engine/render/GlyphCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SDL_ttf.h>
#include <algorithm>

namespace engine {
namespace {

std::uint32_t readU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

// True when the font file's table directory names no table the shaper would use to substitute
// or move glyphs. Anything it cannot read as one plain font counts as shaped.
bool hasNoShapingTables(const std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kHeader = 12;
    constexpr std::size_t kRecord = 16;
    if (bytes.size() < kHeader) {
        return false;
    }
    const std::uint32_t version = readU32(bytes, 0);
    const bool single =
        version == 0x00010000u || version == 0x4F54544Fu /* OTTO */ || version == 0x74727565u /* true */;
    if (!single) {
        return false;
    }
    const std::size_t tables = (std::size_t{bytes[4]} << 8) | bytes[5];
    if (bytes.size() < kHeader + tables * kRecord) {
        return false;
    }
    static constexpr char kShaping[][5] = {"GSUB", "GPOS", "kern", "morx", "mort", "kerx", "trak"};
    for (std::size_t i = 0; i < tables; ++i) {
        const auto* tag = reinterpret_cast<const char*>(bytes.data() + kHeader + i * kRecord);
        for (const char* shaping : kShaping) {
            if (std::equal(shaping, shaping + 4, tag)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

FontCache::FontCache() {
    // SDL_ttf counts its initialisations, so this pairs with the TTF_Quit in the destructor
    // whoever else uses the library.
    m_ready = TTF_Init() == 0;
    if (!m_ready) {
        Log::error("cannot start the font library: %s", TTF_GetError());
    }
}

FontCache::~FontCache() {
    clear();
    GlyphCache::destroyInstance(); // it holds glyphs of our fonts only
    if (m_ready) {
        TTF_Quit();
    }
}

void FontCache::clear() {
    // Glyphs are kept per open font.
    if (GlyphCache* glyphs = GlyphCache::getInstanceIfExists()) {
        glyphs->clear();
    }
    for (auto& [key, font] : m_fonts) {
        TTF_CloseFont(font);
    }
    m_fonts.clear();
    m_plainFonts.clear();
    m_files.clear();
    m_failedFiles.clear();
}

const std::vector<std::uint8_t>* FontCache::fileBytes(const std::string& file) {
    if (auto it = m_files.find(file); it != m_files.end()) {
        return it->second.get();
    }
    auto bytes = std::make_unique<std::vector<std::uint8_t>>(FileUtils::getInstance()->getDataFromFile(file));
    if (bytes->empty()) {
        return nullptr;
    }
    return m_files.emplace(file, std::move(bytes)).first->second.get();
}

TTF_Font* FontCache::getFont(const std::string& file, int pixelSize, int outlinePixels) {
    if (!m_ready || hasFailed(file)) {
        return nullptr;
    }
    pixelSize = pixelSize < 1 ? 1 : pixelSize;
    outlinePixels = outlinePixels < 0 ? 0 : outlinePixels;
    // Looked up without copying the file name: a label asks for its fonts whenever it changes.
    if (auto it = m_fonts.find(std::forward_as_tuple(file, pixelSize, outlinePixels)); it != m_fonts.end()) {
        return it->second;
    }
    const Key key{file, pixelSize, outlinePixels};
    const std::vector<std::uint8_t>* bytes = fileBytes(file);
    if (!bytes) {
        Log::warning("font not found: %s", file.c_str());
        m_failedFiles.insert(file);
        return nullptr;
    }
    // The bytes stay in m_files for as long as any font made from them is open.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        Log::warning("cannot open font %s: %s", file.c_str(), TTF_GetError());
        m_failedFiles.insert(file);
        return nullptr;
    }
    if (outlinePixels > 0) {
        TTF_SetFontOutline(font, outlinePixels);
    }
    m_fonts.emplace(key, font);
    if (hasNoShapingTables(*bytes)) {
        m_plainFonts.insert(font);
    }
    return font;
}

} // namespace engine
