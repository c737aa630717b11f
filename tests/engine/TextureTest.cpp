#include "engine/render/Texture.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using engine::RefPtr;
using engine::Texture;

namespace {

enum class Format { Png, Bmp };

// The encoded bytes of a plain picture of that size, made by SDL itself.
std::vector<std::uint8_t> encoded(int width, int height, Format format) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    EXPECT_NE(surface, nullptr);
    std::vector<std::uint8_t> buffer(1 << 20);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    const int result =
        format == Format::Png ? IMG_SavePNG_RW(surface, rw, 0) : SDL_SaveBMP_RW(surface, rw, 0);
    EXPECT_EQ(result, 0) << SDL_GetError();
    buffer.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    return buffer;
}

TEST(TextureTest, OnlyPngPicturesWithinTheBoundDecode) {
    const RefPtr<Texture> png = Texture::createFromEncoded(encoded(3, 2, Format::Png), "small.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->getPixelsWide(), 3);
    EXPECT_EQ(png->getPixelsHigh(), 2);
    EXPECT_TRUE(Texture::createFromEncoded(encoded(Texture::kMaxPixelSide, 1, Format::Png), "edge.png"));

    std::vector<std::uint8_t> signatureOnly = encoded(1, 1, Format::Png);
    signatureOnly.resize(8);
    // The last chunk (IEND) cut off, and a chunk claiming more bytes than the file holds: the
    // decoder looped for ever on the second.
    std::vector<std::uint8_t> cut = encoded(2, 2, Format::Png);
    cut.resize(cut.size() - 12);
    std::vector<std::uint8_t> overlong = encoded(2, 2, Format::Png);
    overlong[33] = 0x7F; // the chunk after IHDR
    std::vector<std::uint8_t> xcf(70, 0);
    const std::string xcfMagic = "gimp xcf file";
    std::copy(xcfMagic.begin(), xcfMagic.end(), xcf.begin());
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } refused[] = {
        {"a BMP file", encoded(2, 2, Format::Bmp)},
        {"an XCF file", xcf},
        {"too wide", encoded(Texture::kMaxPixelSide + 1, 1, Format::Png)},
        {"too high", encoded(1, Texture::kMaxPixelSide + 1, Format::Png)},
        {"nothing", {}},
        {"a signature only", signatureOnly},
        {"no last chunk", cut},
        {"a chunk past the end", overlong},
    };
    for (const auto& r : refused) {
        engine::LogCapture log;
        EXPECT_FALSE(Texture::createFromEncoded(r.bytes, "picture.png")) << r.name;
        EXPECT_EQ(log.problemCount(), 1u) << r.name;
    }
}

TEST(TextureTest, AHeaderStatingNoWidthIsRefusedBeforeDecoding) {
    std::vector<std::uint8_t> png = encoded(1, 1, Format::Png);
    png[16] = png[17] = png[18] = png[19] = 0; // width 0 (the chunk's checksum is now wrong too)
    int w = -1, h = -1;
    std::string why;
    EXPECT_FALSE(Texture::readPngSize(png, w, h, why));
    EXPECT_NE(why.find("0 x 1"), std::string::npos) << why;
    EXPECT_FALSE(Texture::createFromEncoded(png, "zero.png"));
}

// A deferred picture knows its size from the header and decodes the same pixels when first read;
// a body that does not decode is logged once and leaves it without pixels; a header that is
// refused refuses the picture at once.
TEST(TextureTest, DeferredPicturesDecodeWhenFirstRead) {
    const std::vector<std::uint8_t> png = encoded(3, 2, Format::Png);
    const RefPtr<Texture> eager = Texture::createFromEncoded(png, "small.png");
    const RefPtr<Texture> deferred = Texture::createDeferred(png, "small.png");
    ASSERT_TRUE(eager && deferred);
    EXPECT_FALSE(deferred->hasDecodedPixels());
    EXPECT_EQ(deferred->getContentSize(), engine::Size(3.f, 2.f));
    EXPECT_EQ(deferred->getPixels(), eager->getPixels());
    deferred->releasePixels();
    EXPECT_FALSE(deferred->hasDecodedPixels());
    EXPECT_EQ(deferred->getPixels(), eager->getPixels());

    std::vector<std::uint8_t> damaged = png;
    damaged.resize(40); // the header survives, the image data does not
    engine::LogCapture log;
    const RefPtr<Texture> broken = Texture::createDeferred(damaged, "damaged.png");
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->getPixels().empty());
    EXPECT_TRUE(broken->getPixels().empty());
    EXPECT_EQ(log.problemCount(), 1u);
    EXPECT_FALSE(Texture::createFromEncoded(damaged, "damaged.png"));
    EXPECT_FALSE(Texture::createDeferred(encoded(2, 2, Format::Bmp), "picture.bmp"));
}

} // namespace
