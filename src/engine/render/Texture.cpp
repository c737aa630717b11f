/*
 * Holds RGBA pixels that were either made by the caller or decoded from a PNG whose bytes are kept
 * alongside. PNG bytes pass a header check and a chunk walk before the decoder sees them;
 * createDeferred stops there and leaves decoding to the first getPixels() or to a worker whose
 * result arrives through adoptDecodedPixels(). While m_encoded is filled, m_pixels is a cache that
 * can be dropped and rebuilt, so edits clear m_encoded. Edits also raise the version, while
 * decoding does not, because the picture stays the same.
 */
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/PngCodec.h"

#include <atomic>
#include <cassert>
#include <cstring>

namespace engine {
namespace {
// Atomic because worker threads make textures too, through createFromEncoded.
std::atomic<std::uint64_t> g_nextTextureId{1};
} // namespace

Texture::Texture() : m_id(g_nextTextureId++) {}

RefPtr<Texture> Texture::createFromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                          float pixelScale, std::string name) {
    // Widened to size_t before multiplying, so a large width times height does not overflow int. A
    // 2 x 3 picture needs exactly 24 bytes.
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
    // Zero, negative and NaN scales become 1, because getContentSize() divides by this.
    m_pixelScale = pixelScale > 0.f ? pixelScale : 1.f;
    ++m_version;
    checkParts();
}

// Parts are only ever appended, so a returned index stays valid for the texture's life. Watching
// the same area twice gives two indices.
int Texture::watchForOneColour(int x, int y, int wide, int high) {
    if (x < 0 || y < 0 || wide <= 0 || high <= 0 || x + wide > m_width || y + high > m_height) {
        return -1;
    }
    WatchedPart& part = m_parts.emplace_back();
    part.x = x;
    part.y = y;
    part.wide = wide;
    part.high = high;
    if (!m_pixels.empty()) {
        checkPart(part);
    }
    return static_cast<int>(m_parts.size() - 1);
}

void Texture::checkParts() const {
    for (WatchedPart& part : m_parts) {
        checkPart(part);
    }
}

void Texture::checkPart(WatchedPart& part) const {
    // Cleared first, so each early return below leaves the part without a colour.
    part.oneColour = false;
    if (m_pixels.size() != static_cast<std::size_t>(m_width) * m_height * 4) {
        return;
    }
    // Byte offset of the part's top-left pixel: for x = 2, y = 1 in a picture 10 wide it is (1 *
    // 10 + 2) * 4 = 48.
    const std::uint8_t* first = m_pixels.data() + (static_cast<std::size_t>(part.y) * m_width + part.x) * 4;
    for (int row = 0; row < part.high; ++row) {
        const std::uint8_t* p = first + static_cast<std::size_t>(row) * m_width * 4;
        for (int i = 0; i < part.wide; ++i, p += 4) {
            // Alpha is compared as well, so two fully transparent pixels with different RGB count
            // as different.
            if (std::memcmp(p, first, 4) != 0) {
                return; // most parts differ within their first few pixels
            }
        }
    }
    part.oneColour = true;
    part.colour = Color4B(first[0], first[1], first[2], first[3]);
}

bool Texture::readPngSize(const std::vector<std::uint8_t>& bytes, int& width, int& height, std::string& why) {
    // Signature, then the IHDR chunk: length, "IHDR", width and height big-endian.
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 8 bytes of signature, 4 of length, 4 of type, then 4 each for width and height, which puts
    // the width at 16 and the height at 20.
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
    // Compared while still unsigned: a side of 2^31 or more is refused as too large here instead
    // of turning negative in the casts below.
    if (w == 0 || h == 0 || w > kMaxPixelSide || h > kMaxPixelSide) {
        why = std::to_string(w) + " x " + std::to_string(h) + " pixels, outside 1 to " +
              std::to_string(kMaxPixelSide) + " a side";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

void Texture::updateRegion(int x, int y, int wide, int high, const std::uint8_t* rgba) {
    assert(x >= 0 && y >= 0 && wide >= 0 && high >= 0 && x + wide <= m_width && y + high <= m_height);
    // An empty block passes the assert but returns here, without raising the version.
    if (x < 0 || y < 0 || wide <= 0 || high <= 0 || x + wide > m_width || y + high > m_height) {
        return;
    }
    (void)getPixels(); // decoded again if they were released
    // The file no longer matches the picture. Keeping its bytes would let releasePixels() drop the
    // edit and a later decode bring the old pixels back.
    m_encoded.clear();
    for (int row = 0; row < high; ++row) {
        // Source rows are packed, destination rows are a full picture apart: for a block 2 wide in
        // a picture 10 wide, the source advances 8 bytes a row and the destination 40.
        std::memcpy(m_pixels.data() + (static_cast<std::size_t>(y + row) * m_width + x) * 4,
                    rgba + static_cast<std::size_t>(row) * wide * 4, static_cast<std::size_t>(wide) * 4);
    }
    ++m_version;
    checkParts();
}

namespace {

// True when every chunk after the signature lies inside the bytes and the last one is IEND.
// SDL_image's reader ignores a short read, so a chunk claiming more bytes than the file holds had
// the decoder loop for ever over stale bytes (a 1 kB file, one warning line after another).
bool chunksFit(const std::vector<std::uint8_t>& bytes, std::string& why) {
    constexpr std::size_t kSignatureSize = 8;
    constexpr std::size_t kChunkOverhead = 12; // length, type, checksum
    // Needs at least 8 bytes, or the subtraction in the loop would wrap; callers run readPngSize
    // first, which demands 24.
    std::size_t at = kSignatureSize;
    while (bytes.size() - at >= kChunkOverhead) {
        const std::uint32_t length = std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
                                     std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
        // Compared by subtraction, so a huge length cannot overflow a sum. A 13-byte chunk at 8
        // fits when 25 bytes remain, and moves `at` to 33.
        if (length > bytes.size() - at - kChunkOverhead) {
            why = "a chunk runs past the end of the file";
            return false;
        }
        const bool last = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
        at += kChunkOverhead + length;
        if (last) {
            return true;
        }
    }
    why = "the file ends before its last chunk";
    return false;
}

// RGBA pixels of an encoded PNG; false (logged with `name`) when it is no PNG, does not decode
// or its pixels are not the size its header states.
bool decodeRgba(const std::vector<std::uint8_t>& bytes, const std::string& name, int& width, int& height,
                std::vector<std::uint8_t>& pixels) {
    int statedWide = 0, statedHigh = 0;
    std::string why;
    // The order matters: chunksFit relies on the minimum size that readPngSize has established.
    if (!Texture::readPngSize(bytes, statedWide, statedHigh, why) || !chunksFit(bytes, why)) {
        Log::warning("cannot decode image %s: %s", name.c_str(), why.c_str());
        return false;
    }
    int wide = 0, high = 0;
    if (!PngCodec::decode(bytes.data(), bytes.size(), wide, high, pixels, why)) {
        Log::warning("cannot decode image %s: %s", name.c_str(), why.c_str());
        return false;
    }
    // The decoder may disagree with the header it was given: only the stated size is accepted.
    if (wide != statedWide || high != statedHigh) {
        pixels.clear();
        Log::warning("cannot decode image %s: its pixels do not match its header", name.c_str());
        return false;
    }
    // Written on success alone, so a failed decode leaves the caller's width and height as they
    // were.
    width = wide;
    height = high;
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
        // Set after createFromPixels, whose replacePixels clears m_encoded. With the bytes kept,
        // these pixels can be released and decoded again.
        texture->m_encoded = bytes;
    }
    return texture;
}

bool Texture::decodePng(const std::vector<std::uint8_t>& bytes, const std::string& name, int& width,
                        int& height, std::vector<std::uint8_t>& pixels) {
    // Works on the arguments and no Texture object, which is what lets a worker decode for a
    // texture owned by the main thread.
    return decodeRgba(bytes, name, width, height, pixels);
}

void Texture::adoptDecodedPixels(std::vector<std::uint8_t> pixels) {
    // A late result is dropped if getPixels() decoded first or an edit discarded the file. A
    // failed worker decode arrives as an empty vector and fails the size test.
    if (m_pixels.empty() && !m_encoded.empty() &&
        pixels.size() == static_cast<std::size_t>(m_width) * m_height * 4) {
        m_pixels = std::move(pixels);
        checkParts();
    }
}

RefPtr<Texture> Texture::createDeferred(std::vector<std::uint8_t> bytes, std::string name) {
    int w = 0, h = 0;
    std::string why;
    if (!readPngSize(bytes, w, h, why) || !chunksFit(bytes, why)) {
        Log::warning("cannot decode image %s: %s", name.c_str(), why.c_str());
        return nullptr;
    }
    RefPtr<Texture> t(new Texture());
    t->m_name = std::move(name);
    t->m_width = w;
    t->m_height = h;
    t->m_encoded = std::move(bytes);
    return t;
}

const std::vector<std::uint8_t>& Texture::getPixels() const {
    // Three cases skip decoding: pixels already there, no file to decode, or an earlier failure,
    // which would otherwise be retried and logged on every read.
    if (m_pixels.empty() && !m_encoded.empty() && !m_decodeFailed) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> pixels;
        // decodeRgba checks the stated size, which is ours.
        if (decodeRgba(m_encoded, m_name, w, h, pixels) && w == m_width && h == m_height) {
            m_pixels = std::move(pixels);
            m_decodedHere = true;
            checkParts();
        } else {
            m_decodeFailed = true; // logged once; the picture stays without pixels
        }
    }
    return m_pixels;
}

void Texture::releasePixels() {
    if (!m_encoded.empty()) {
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity.
        std::vector<std::uint8_t>().swap(m_pixels);
    }
}

} // namespace engine
