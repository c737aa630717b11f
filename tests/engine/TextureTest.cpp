#include "engine/render/Texture.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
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

    // The chunks fit; the image data inside them does not inflate.
    std::vector<std::uint8_t> damaged = png;
    const std::string idat = "IDAT";
    const auto at = std::search(damaged.begin(), damaged.end(), idat.begin(), idat.end());
    ASSERT_NE(at, damaged.end());
    const std::size_t length = std::size_t{*(at - 2)} << 8 | *(at - 1);
    std::fill(at + 4, at + 4 + static_cast<std::ptrdiff_t>(length), std::uint8_t{0xFF});
    engine::LogCapture log;
    const RefPtr<Texture> broken = Texture::createDeferred(damaged, "damaged.png");
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->getPixels().empty());
    EXPECT_TRUE(broken->getPixels().empty());
    EXPECT_EQ(log.problemCount(), 1u);
    EXPECT_FALSE(Texture::createFromEncoded(damaged, "damaged.png"));
    std::vector<std::uint8_t> truncated = png;
    truncated.resize(40);
    EXPECT_FALSE(Texture::createDeferred(truncated, "truncated.png")); // a chunk runs past the end
    EXPECT_FALSE(Texture::createDeferred(encoded(2, 2, Format::Bmp), "picture.bmp"));
}

TEST(TextureTest, WatchedPartsTellTheirOneColourOnceThePixelsAreThere) {
    // 4 x 2: a red 2 x 2 block, then a green column and a column of green over blue.
    const std::uint8_t red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255}, blue[4] = {0, 0, 255, 128};
    std::vector<std::uint8_t> px;
    for (const std::uint8_t* p : {red, red, green, green, red, red, green, blue}) {
        px.insert(px.end(), p, p + 4);
    }
    const RefPtr<Texture> made = Texture::createFromPixels(4, 2, px);
    ASSERT_TRUE(made);
    struct Case {
        int x, y, wide, high;
        bool inside;
        std::optional<engine::Color4B> colour;
    };
    const Case cases[] = {
        {0, 0, 2, 2, true, engine::Color4B(255, 0, 0, 255)},
        {2, 0, 1, 2, true, engine::Color4B(0, 255, 0, 255)},
        {3, 1, 1, 1, true, engine::Color4B(0, 0, 255, 128)},
        {1, 0, 2, 2, true, std::nullopt}, // red and green
        {2, 0, 2, 2, true, std::nullopt}, // the blue pixel in the last corner
        {3, 1, 2, 1, false, std::nullopt},
        {0, 0, 0, 1, false, std::nullopt},
        {-1, 0, 1, 1, false, std::nullopt},
    };
    std::vector<int> parts;
    for (const Case& c : cases) {
        const int part = made->watchForOneColour(c.x, c.y, c.wide, c.high);
        EXPECT_EQ(part >= 0, c.inside) << c.x << "," << c.y << " " << c.wide << "x" << c.high;
        EXPECT_EQ(made->getOneColour(part), c.colour) << c.x << "," << c.y << " " << c.wide << "x" << c.high;
        parts.push_back(part);
    }
    // Changed pixels are checked again, both ways.
    made->updateRegion(1, 1, 1, 1, green);
    EXPECT_EQ(made->getOneColour(parts[0]), std::nullopt);
    made->updateRegion(1, 1, 1, 1, red);
    EXPECT_EQ(made->getOneColour(parts[0]), engine::Color4B(255, 0, 0, 255));

    // A picture not decoded yet is not decoded for it; the answer comes with the pixels, taken
    // from a worker or decoded here, and stays when they are released.
    const std::vector<std::uint8_t> png = encoded(3, 2, Format::Png); // transparent black all over
    const RefPtr<Texture> eager = Texture::createFromEncoded(png, "blank.png");
    for (const bool fromWorker : {true, false}) {
        const RefPtr<Texture> deferred = Texture::createDeferred(png, "blank.png");
        ASSERT_TRUE(deferred && eager);
        const int part = deferred->watchForOneColour(1, 0, 2, 2);
        ASSERT_GE(part, 0);
        EXPECT_EQ(deferred->getOneColour(part), std::nullopt);
        EXPECT_FALSE(deferred->hasDecodedPixels());
        if (fromWorker) {
            deferred->adoptDecodedPixels(eager->getPixels());
        } else {
            (void)deferred->getPixels();
        }
        EXPECT_EQ(deferred->getOneColour(part), engine::Color4B(0, 0, 0, 0)) << fromWorker;
        deferred->releasePixels();
        EXPECT_FALSE(deferred->hasDecodedPixels());
        EXPECT_EQ(deferred->getOneColour(part), engine::Color4B(0, 0, 0, 0)) << fromWorker;
    }
}

} // namespace
