#include "engine/render/TextRasterizer.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/Texture.h"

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

} // namespace
