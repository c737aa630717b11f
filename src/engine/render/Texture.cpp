#include "engine/render/Texture.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <atomic>
#include <cassert>
#include <cstring>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextTextureId{1};
} // namespace

Texture::Texture() : m_id(g_nextTextureId++) {}

RefPtr<Texture> Texture::createFromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                          float pixelScale, std::string name) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        return nullptr;
    }
    RefPtr<Texture> t(new Texture());
    t->m_name = std::move(name);
    t->replacePixels(width, height, std::move(rgba), pixelScale);
    return t;
}

void Texture::replacePixels(int width, int height, std::vector<std::uint8_t> rgba, float pixelScale) {
    m_encoded.clear(); // the pixels are no longer the file's
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    m_pixelScale = pixelScale > 0.f ? pixelScale : 1.f;
    ++m_version;
}

void Texture::updateRegion(int x, int y, int wide, int high, const std::uint8_t* rgba) {
    assert(x >= 0 && y >= 0 && wide >= 0 && high >= 0 && x + wide <= m_width && y + high <= m_height);
    if (x < 0 || y < 0 || wide <= 0 || high <= 0 || x + wide > m_width || y + high > m_height) {
        return;
    }
    (void)getPixels(); // decoded again if they were released
    m_encoded.clear();
    for (int row = 0; row < high; ++row) {
        std::memcpy(m_pixels.data() + (static_cast<std::size_t>(y + row) * m_width + x) * 4,
                    rgba + static_cast<std::size_t>(row) * wide * 4, static_cast<std::size_t>(wide) * 4);
    }
    ++m_version;
}

namespace {

// RGBA pixels of an encoded image; false (logged with `name`) when it does not decode.
bool decodeRgba(const std::vector<std::uint8_t>& bytes, const std::string& name, int& width, int& height,
                std::vector<std::uint8_t>& pixels) {
    if (bytes.empty()) {
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) {
        Log::warning("cannot decode image %s: %s", name.c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        Log::warning("cannot convert image %s: %s", name.c_str(), SDL_GetError());
        return false;
    }
    // ABGR8888 is R, G, B, A in memory order on little-endian machines. The rows are copied
    // straight into place, without clearing the buffer first.
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    SDL_LockSurface(rgba);
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    if (static_cast<std::size_t>(rgba->pitch) == rowBytes) {
        pixels.assign(source, source + rowBytes * static_cast<std::size_t>(rgba->h));
    } else {
        pixels.clear();
        pixels.reserve(rowBytes * static_cast<std::size_t>(rgba->h));
        for (int y = 0; y < rgba->h; ++y) {
            const std::uint8_t* row = source + static_cast<std::size_t>(y) * rgba->pitch;
            pixels.insert(pixels.end(), row, row + rowBytes);
        }
    }
    SDL_UnlockSurface(rgba);
    width = rgba->w;
    height = rgba->h;
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace

RefPtr<Texture> Texture::createFromEncoded(const std::vector<std::uint8_t>& bytes, std::string name) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    if (!decodeRgba(bytes, name, w, h, pixels)) {
        return nullptr;
    }
    RefPtr<Texture> texture = createFromPixels(w, h, std::move(pixels), 1.f, std::move(name));
    if (texture) {
        texture->m_encoded = bytes;
    }
    return texture;
}

const std::vector<std::uint8_t>& Texture::getPixels() const {
    if (m_pixels.empty() && !m_encoded.empty()) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> pixels;
        // It decoded once; the same bytes decode the same way again.
        if (decodeRgba(m_encoded, m_name, w, h, pixels) && w == m_width && h == m_height) {
            m_pixels = std::move(pixels);
        }
    }
    return m_pixels;
}

void Texture::releasePixels() {
    if (!m_encoded.empty()) {
        std::vector<std::uint8_t>().swap(m_pixels);
    }
}

} // namespace engine
