#include "engine/render/FontCache.h"

#include "engine/render/GlyphCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SDL_ttf.h>

namespace engine {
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
    return font;
}

} // namespace engine
