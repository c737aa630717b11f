// The game's own PNG decoding against SDL_image's (what the game used before), pixel for pixel:
// every picture the game ships, and files of every other kind a PNG can be.

#include "engine/render/PngCodec.h"

#include "support/TempDataDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::PngCodec;

namespace {

// Reads the file in binary mode, so no platform changes line-end bytes. A file that cannot be
// opened gives an empty vector and no error, so callers notice it only when decoding or a size
// check fails.
std::vector<std::uint8_t> slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// SDL_image's reading, converted to RGBA as the game converted it.
bool sdlImagePixels(const std::vector<std::uint8_t>& bytes, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    // The stream reads straight from bytes without copying them, so bytes must outlive it.
    // IMG_LoadPNG_RW leaves the stream open, which is why it is closed here whether or not
    // decoding worked.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    // RGBA32 fixes the byte order in memory as R, G, B, A on little- and big-endian machines
    // alike, so the result can be compared byte by byte. A failed decode stays null through these
    // lines, and SDL_FreeSurface accepts null.
    SDL_Surface* converted = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(decoded);
    if (!converted) {
        return false;
    }
    width = converted->w;
    height = converted->h;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // SDL may pad its rows, so pitch can be larger than width * 4. Copying row by row drops the
    // padding, which would otherwise shift every row after the first.
    for (int y = 0; y < height; ++y) {
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * width * 4,
                    static_cast<const std::uint8_t*>(converted->pixels) + static_cast<std::size_t>(y) * converted->pitch,
                    static_cast<std::size_t>(width) * 4);
    }
    SDL_FreeSurface(converted);
    return true;
}

// Decodes the same bytes both ways and compares size and pixels. A failed ASSERT returns from this
// helper only, so a caller's loop goes on to its next picture; the label is what tells which
// picture failed.
void expectSameAsSdlImage(const std::vector<std::uint8_t>& bytes, const std::string& label) {
    int w = 0, h = 0, sw = 0, sh = 0;
    std::vector<std::uint8_t> ours, theirs;
    std::string why;
    ASSERT_TRUE(PngCodec::decode(bytes.data(), bytes.size(), w, h, ours, why)) << label << ": " << why;
    ASSERT_TRUE(sdlImagePixels(bytes, sw, sh, theirs)) << label << ": " << IMG_GetError();
    EXPECT_EQ(w, sw) << label;
    EXPECT_EQ(h, sh) << label;
    // Compared as a bool so that a mismatch reports the label and not a dump of buffer elements.
    EXPECT_TRUE(ours == theirs) << label;
}

// A 5 x 3 file of the given kind, written with libpng; every sample a different value.
std::vector<std::uint8_t> makePng(const std::string& path, int colorType, int bitDepth, bool interlaced,
                                  bool transparentColour) {
    constexpr int kWide = 5, kHigh = 3;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, kWide, kHigh, bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    png_byte alphas[16];
    for (int i = 0; i < 16; ++i) {
        // Neighbouring entries differ in all three channels, so a wrong index shows up as a wrong
        // colour: entry 3 is (48, 228, 15). The alphas run from 0 for entry 0 to 255 for entry 15.
        palette[i] = png_color{static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9),
                               static_cast<png_byte>(i * 5)};
        alphas[i] = static_cast<png_byte>(i * 17);
    }
    // The palette may not hold more entries than the bit depth can index: 2 bits give maxSample 3
    // and 4 entries, while 8 bits give 255 and are capped at the 16 entries filled above.
    const int maxSample = (1 << bitDepth) - 1;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, std::min(16, maxSample + 1));
    }
    if (transparentColour) {
        png_color_16 colour{};
        colour.gray = 0; // the first pixel
        colour.red = colour.green = colour.blue = static_cast<png_uint_16>(1 & maxSample);
        // A palette file carries one alpha per entry here, so the count must match the palette
        // size. Grey and RGB files carry a single colour instead, passed by pointer with a count
        // of 0.
        png_set_tRNS(png, info, colorType == PNG_COLOR_TYPE_PALETTE ? alphas : nullptr,
                     colorType == PNG_COLOR_TYPE_PALETTE ? std::min(16, maxSample + 1) : 0,
                     colorType == PNG_COLOR_TYPE_PALETTE ? nullptr : &colour);
    }
    png_write_info(png, info);
    // Asking libpng covers samples smaller than a byte: 5 grey pixels of 4 bits need 20 bits, so 3
    // bytes with the last 4 bits unused. At 16 bits RGB a row is 5 * 6 = 30 bytes.
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_byte> image(rowBytes * kHigh);
    for (std::size_t i = 0; i < image.size(); ++i) {
        // Sub-byte and palette samples stay within range: only the low bits vary.
        image[i] = bitDepth < 8 || colorType == PNG_COLOR_TYPE_PALETTE ? static_cast<png_byte>(i * 37 % 256 & 0x55)
                                                                       : static_cast<png_byte>(i * 37 % 256);
    }
    if (colorType == PNG_COLOR_TYPE_PALETTE && bitDepth == 8) {
        // The mask still lets values up to 0x55 (85) through, but the palette has 16 entries, so
        // each index is brought below 16.
        for (auto& b : image) {
            b %= 16;
        }
    }
    std::vector<png_bytep> rows(kHigh);
    for (int y = 0; y < kHigh; ++y) {
        rows[y] = image.data() + rowBytes * y;
    }
    // Takes all rows at once and runs the Adam7 passes itself, so interlaced files need no loop
    // here.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers, so it has to come before the file is read back.
    std::fclose(file);
    return slurp(path);
}

} // namespace

TEST(PngCodecTest, EveryShippedPictureDecodesAsSdlImageDecodedIt) {
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(TUK_ASSETS_DIR)) {
        if (entry.path().extension() == ".png") {
            expectSameAsSdlImage(slurp(entry.path()), entry.path().string());
            ++count;
        }
    }
    // Without this, a wrong or nearly empty assets folder would let the loop pass after comparing
    // nothing.
    EXPECT_GT(count, 100);
}

TEST(PngCodecTest, EveryKindOfPngDecodesAsSdlImageDecodedIt) {
    tuk_test::TempDataDir dir{"tuk-png"};
    const struct {
        const char* label;
        int colorType;
        int bitDepth;
        bool interlaced;
        bool transparentColour;
    } kinds[] = {
        {"grey 1 bit", PNG_COLOR_TYPE_GRAY, 1, false, false},
        {"grey 4 bits", PNG_COLOR_TYPE_GRAY, 4, false, false},
        {"grey 8 bits interlaced", PNG_COLOR_TYPE_GRAY, 8, true, false},
        {"grey 16 bits", PNG_COLOR_TYPE_GRAY, 16, false, false},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
        {"palette 2 bits", PNG_COLOR_TYPE_PALETTE, 2, false, false},
        {"palette 8 bits with alphas", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"RGB, a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"RGB 16 bits interlaced", PNG_COLOR_TYPE_RGB, 16, true, false},
        {"RGBA 16 bits", PNG_COLOR_TYPE_RGBA, 16, false, false},
    };
    for (const auto& kind : kinds) {
        // One path serves all kinds: makePng truncates the file on opening and returns its bytes
        // before the next kind overwrites it.
        const std::string path = dir.path() + "/kind.png";
        expectSameAsSdlImage(makePng(path, kind.colorType, kind.bitDepth, kind.interlaced, kind.transparentColour),
                             kind.label);
    }
}

// SDL_image gives grey with a transparent grey a palette of wrong colours (the game ships no
// such file); ours is grey, and transparent exactly where the transparent grey was.
TEST(PngCodecTest, GreyWithATransparentGreyIsGreyAndTransparentThere) {
    tuk_test::TempDataDir dir{"tuk-png"};
    // At 4 bits the first bytes are 0x00 and 0x05, so pixels 0 to 2 are transparent and pixel 3,
    // sample 5, is opaque. At 8 bits only pixel 0 is 0.
    for (const int depth : {4, 8}) {
        const std::vector<std::uint8_t> bytes =
            makePng(dir.path() + "/grey.png", PNG_COLOR_TYPE_GRAY, depth, false, true);
        int w = 0, h = 0;
        std::vector<std::uint8_t> pixels;
        std::string why;
        ASSERT_TRUE(PngCodec::decode(bytes.data(), bytes.size(), w, h, pixels, why)) << why;
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(w) * h * 4);
        int transparent = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            EXPECT_EQ(pixels[i], pixels[i + 1]) << depth;
            EXPECT_EQ(pixels[i], pixels[i + 2]) << depth;
            // The transparent grey is black.
            EXPECT_EQ(pixels[i + 3], pixels[i] == 0 ? 0 : 255) << depth << " bits, pixel " << i / 4;
            transparent += pixels[i + 3] == 0;
        }
        // Guards against a decoder that ignores the transparent grey and a picture that holds no
        // black at all.
        EXPECT_GT(transparent, 0) << depth;
    }
}

TEST(PngCodecTest, DamagedFilesAreRefusedWithAReasonAndWrittenFilesReadBack) {
    const std::vector<std::uint8_t> good = slurp(fs::path(TUK_ASSETS_DIR) / "anims/vorlix_logo.png");
    // Stops here if the picture is missing, because the indexing by half the size below needs a
    // filled buffer.
    ASSERT_GT(good.size(), 100u);
    std::vector<std::uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0xFF; // inside the pixel data: its checksum fails
    const struct {
        const char* label;
        std::vector<std::uint8_t> bytes;
    } damaged[] = {
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"a byte flipped", flipped},
        {"no PNG", std::vector<std::uint8_t>(64, 'x')},
    };
    for (const auto& file : damaged) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> pixels;
        std::string why;
        EXPECT_FALSE(PngCodec::decode(file.bytes.data(), file.bytes.size(), w, h, pixels, why)) << file.label;
        EXPECT_FALSE(why.empty()) << file.label;
        // A refusal must not hand out the rows decoded before the damage was met.
        EXPECT_TRUE(pixels.empty()) << file.label;
    }

    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    std::string why;
    ASSERT_TRUE(PngCodec::decode(good.data(), good.size(), w, h, pixels, why)) << why;
    tuk_test::TempDataDir dir{"tuk-png"};
    const std::string path = dir.path() + "/written.png";
    ASSERT_TRUE(PngCodec::write(path, pixels.data(), w, h, why)) << why;
    // The round trip compares pixels, not file bytes, since the same picture can be compressed in
    // different ways.
    const std::vector<std::uint8_t> written = slurp(path);
    int rw = 0, rh = 0;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(PngCodec::decode(written.data(), written.size(), rw, rh, back, why)) << why;
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_TRUE(back == pixels);
    // The parent folders do not exist, and write has to report that by returning false instead of
    // creating them.
    EXPECT_FALSE(PngCodec::write(dir.path() + "/no/such/folder.png", pixels.data(), w, h, why));
}
