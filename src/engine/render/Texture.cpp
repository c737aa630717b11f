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
    for (int row = 0; row < high; ++row) {
        std::memcpy(m_pixels.data() + (static_cast<std::size_t>(y + row) * m_width + x) * 4,
                    rgba + static_cast<std::size_t>(row) * wide * 4, static_cast<std::size_t>(wide) * 4);
    }
    ++m_version;
}

RefPtr<Texture> Texture::createFromEncoded(const std::vector<std::uint8_t>& bytes, std::string name) {
    if (bytes.empty()) {
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) {
        Log::warning("cannot decode image %s: %s", name.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        Log::warning("cannot convert image %s: %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    // ABGR8888 is R, G, B, A in memory order on little-endian machines.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    const int w = rgba->w, h = rgba->h;
    SDL_FreeSurface(rgba);
    return createFromPixels(w, h, std::move(pixels), 1.f, std::move(name));
}

} // namespace engine
