#include "engine/render/TextRasterizer.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/Texture.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The fixture font with its line metrics (hhea ascender and descender) set to the extremes a
// damaged file can hold, written to a temporary file.
class DamagedFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(std::string(TUK_TEST_DATA_DIR) + "/fonts/DejaVuSansMono.ttf", std::ios::binary);
        std::vector<char> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(font.size(), 12u);
        auto u16 = [&font](std::size_t at) {
            return static_cast<std::uint16_t>(static_cast<std::uint8_t>(font[at]) << 8 |
                                              static_cast<std::uint8_t>(font[at + 1]));
        };
        auto u32 = [&](std::size_t at) { return std::uint32_t{u16(at)} << 16 | u16(at + 2); };
        bool patched = false;
        for (std::size_t table = 0; table < u16(4); ++table) {
            const std::size_t record = 12 + table * 16;
            if (std::memcmp(font.data() + record, "hhea", 4) == 0) {
                const std::size_t hhea = u32(record + 8);
                font[hhea + 4] = 0x7F; // ascender 32767
                font[hhea + 5] = static_cast<char>(0xFF);
                font[hhea + 6] = static_cast<char>(0x80); // descender -32768
                font[hhea + 7] = 0x00;
                patched = true;
            }
        }
        ASSERT_TRUE(patched);
        m_path = (fs::temp_directory_path() / ("tuk-damaged-font-" + std::to_string(::getpid()) + ".ttf"))
                     .string();
        std::ofstream(m_path, std::ios::binary).write(font.data(), static_cast<std::streamsize>(font.size()));
    }
    void TearDown() override {
        engine::FontCache::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::error_code ec;
        fs::remove(m_path, ec);
    }

    std::string m_path;
};

// Line metrics 32 times the em make a 200-pixel text over 6000 pixels high: refused with one
// line instead of buffers of that size.
TEST_F(DamagedFontTest, PicturesBeyondTheBoundAreRefused) {
    engine::TextStyle style;
    style.fontFile = m_path;
    style.fontSize = 200.f;
    for (const float scale : {1.f, 3.f}) {
        engine::LogCapture log;
        const engine::TextLayout layout = engine::TextRasterizer::layout("Ag", style);
        ASSERT_TRUE(layout.fontFound);
        const engine::RasterizedText picture = engine::TextRasterizer::rasterize(layout, style, scale);
        EXPECT_TRUE(picture.empty()) << picture.pixelsWide << " x " << picture.pixelsHigh;
        EXPECT_LE(picture.pixelsHigh, engine::Texture::kMaxPixelSide);
        EXPECT_EQ(log.problemCount(), 1u);
    }
    // The same font at a size whose picture fits still draws.
    style.fontSize = 20.f;
    const engine::RasterizedText small =
        engine::TextRasterizer::rasterize(engine::TextRasterizer::layout("Ag", style), style, 1.f);
    EXPECT_FALSE(small.empty());
}

// A line's width worked out from cached glyph metrics must be SDL_ttf's own, or labels would
// size and centre differently from what SDL_ttf draws: every game font at the sizes labels use
// (and their doubles for big windows), plain and outlined, over the game's kinds of text, every
// printable character and every pair of digits. The fonts without shaping tables take the
// metric path (checked), the kerned one the shaper's.
TEST(LineWidthTest, WidthFromGlyphsIsSdlTtfsWidth) {
    engine::FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
    engine::FontCache* fonts = engine::FontCache::getInstance();
    std::vector<std::string> texts = {"0",
                                      "10",
                                      "1234567890",
                                      "LEVEL 12",
                                      "1UP",
                                      "BEST 123",
                                      " a",
                                      "a ",
                                      "  ",
                                      "x y",
                                      "AVAVAV",
                                      "ToToTo",
                                      "Game Over",
                                      "Continue?",
                                      "quick brown fox jumps",
                                      "HIGH SCORE 99999",
                                      "caf\xC3\xA9 \xC3\x9F\xC3\xBF",
                                      "\xC2\xA9 2026",
                                      "soft\xC2\xADhyphen",
                                      "e\xCC\x81"};
    std::string printable;
    for (char c = 0x20; c < 0x7F; ++c) {
        printable += c;
        texts.emplace_back(1, c);
    }
    texts.push_back(printable);
    for (char a = '0'; a <= '9'; ++a) {
        for (char b = '0'; b <= '9'; ++b) {
            texts.push_back(std::string{a, b});
        }
    }
    struct Font {
        const char* file;
        bool plain;
    };
    const Font files[] = {
        {"fonts/Commodore.ttf", true}, {"fonts/game_over.ttf", true}, {"fonts/Sabo-Filled.otf", false}};
    const int sizes[] = {26, 33, 40, 45, 50, 60, 70, 85, 105, 108, 132, 140, 170, 216};
    const int outlines[] = {0, 1, 3, 5, 8, 10};
    int compared = 0;
    for (const Font& file : files) {
        for (const int size : sizes) {
            for (const int outline : outlines) {
                TTF_Font* font = fonts->getFont(file.file, size, outline);
                ASSERT_NE(font, nullptr) << file.file;
                EXPECT_EQ(fonts->placesGlyphsPlainly(font), file.plain) << file.file;
                for (const std::string& text : texts) {
                    int w = 0, h = 0;
                    ASSERT_EQ(TTF_SizeUTF8(font, text.c_str(), &w, &h), 0);
                    EXPECT_EQ(engine::TextRasterizer::measureLine(font, text), w)
                        << file.file << " " << size << " px, outline " << outline << ": \"" << text << "\"";
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 0);
    engine::FontCache::destroyInstance();
    engine::FileUtils::destroyInstance();
}

} // namespace
