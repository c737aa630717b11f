#include "engine/render/Texture.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <atomic>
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

bool Texture::readPngSize(const std::vector<std::uint8_t>& bytes, int& width, int& height, std::string& why) {
    // Signature, then the IHDR chunk: length, "IHDR", width and height big-endian.
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr std::size_t kHeaderSize = 24;
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        why = "not a PNG file";
        return false;
    }
    auto bigEndian = [&bytes](std::size_t at) {
        return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
               std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
    };
    const std::uint32_t w = bigEndian(16), h = bigEndian(20);
    if (w == 0 || h == 0 || w > kMaxPixelSide || h > kMaxPixelSide) {
        why = std::to_string(w) + " x " + std::to_string(h) + " pixels, outside 1 to " +
              std::to_string(kMaxPixelSide) + " a side";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

RefPtr<Texture> Texture::createFromEncoded(const std::vector<std::uint8_t>& bytes, std::string name) {
    int statedWide = 0, statedHigh = 0;
    std::string why;
    if (!readPngSize(bytes, statedWide, statedHigh, why)) {
        Log::warning("cannot decode image %s: %s", name.c_str(), why.c_str());
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) {
        SDL_RWclose(rw);
    }
    // The decoder may disagree with the header it was given: only the stated size is accepted.
    if (decoded && (decoded->w != statedWide || decoded->h != statedHigh)) {
        SDL_FreeSurface(decoded);
        Log::warning("cannot decode image %s: its pixels do not match its header", name.c_str());
        return nullptr;
    }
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
