/*
 * Feeds atlas text and files to Atlas and checks the pages, regions and texture coordinates that
 * come out, along with what is logged. The layout and failure cases hand literal text to
 * createFromText together with a folder, so a page name in the text has to match a picture there
 * unless failure is wanted. A LogCapture declared before a load counts the problems that load
 * reports: none for good input, one for refused input.
 */
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/Atlas.h"

#include <gtest/gtest.h>

namespace {

using engine::Atlas;
using engine::AtlasRegion;
using engine::LogCapture;
using engine::Vec2;

// From the source tree: TUK_TEST_DATA_DIR names tests/data, not this area's data folder.
const std::string kFolder = TUK_SOURCE_DIR "/tests/engine/data/spine/";

class SkeletonAtlasTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so no cached picture reaches the next test.
    void TearDown() override { engine::TextureCache::destroyInstance(); }
};

void expectUvs(const AtlasRegion& r, std::initializer_list<Vec2> expected) {
    // Corners run bottom-left, bottom-right, top-right, top-left of the upright picture. v grows
    // downwards, so an unturned region lists its larger v first.
    int i = 0;
    for (const Vec2& uv : expected) {
        EXPECT_TRUE(r.uvs[i].fuzzyEquals(uv, 1e-6f))
            << r.name << " corner " << i << ": " << r.uvs[i].x << ", " << r.uvs[i].y;
        ++i;
    }
}

// The same two regions written in the current layout and in the legacy one.
TEST_F(SkeletonAtlasTest, CurrentAndLegacyLayoutsReadTheSame) {
    // "bounds" packs x, y, width and height; "offsets" packs offsetX, offsetY and the original
    // size. "head-closed" has no offsets, so its original size falls back to the packed one.
    const char* current = "tiny.png\n"
                          "\tsize: 16, 16\n"
                          "\tfilter: Linear, Linear\n"
                          "\tpma: false\n"
                          "head-closed\n"
                          "\tbounds: 12, 0, 2, 4\n"
                          "\trotate: 90\n"
                          "spark\n"
                          "\tbounds: 0, 0, 8, 8\n"
                          "\toffsets: 1, 2, 10, 12\n";
    // The same values spread over xy, size, orig and offset, with a quarter turn written as true
    // instead of 90. The leading empty line must not end or replace the page.
    const char* legacy = "\n"
                         "tiny.png\n"
                         "size: 16,16\n"
                         "format: RGBA8888\n"
                         "filter: Linear,Linear\n"
                         "repeat: none\n"
                         "head-closed\n"
                         "  rotate: true\n"
                         "  xy: 12, 0\n"
                         "  size: 2, 4\n"
                         "  orig: 2, 4\n"
                         "  offset: 0, 0\n"
                         "  index: -1\n"
                         "spark\n"
                         "  rotate: false\n"
                         "  xy: 0, 0\n"
                         "  size: 8, 8\n"
                         "  orig: 10, 12\n"
                         "  offset: 1, 2\n"
                         "  index: -1\n";
    for (const char* text : {current, legacy}) {
        // Comparing pointers is enough here: the loop's list holds the very pointers declared
        // above.
        SCOPED_TRACE(text == current ? "current layout" : "legacy layout");
        LogCapture log;
        auto atlas = Atlas::createFromText(text, kFolder, "case.atlas");
        ASSERT_TRUE(atlas);
        EXPECT_EQ(log.problemCount(), 0u);
        ASSERT_EQ(atlas->getPages().size(), 1u);
        EXPECT_TRUE(atlas->getPages()[0].texture);

        const AtlasRegion* turned = atlas->findRegion("head-closed");
        ASSERT_TRUE(turned);
        EXPECT_TRUE(turned->rotated);
        EXPECT_EQ(turned->x, 12);
        EXPECT_EQ(turned->width, 2);
        EXPECT_EQ(turned->height, 4);
        EXPECT_EQ(turned->originalWidth, 2);
        // Stored turned counter-clockwise over 4 x 2 page pixels: the picture's top-left corner
        // is the rectangle's bottom-left.
        expectUvs(*turned, {{1.f, 0.125f}, {1.f, 0.f}, {0.75f, 0.f}, {0.75f, 0.125f}});

        const AtlasRegion* spark = atlas->findRegion("spark");
        ASSERT_TRUE(spark);
        EXPECT_FALSE(spark->rotated);
        EXPECT_EQ(spark->offsetX, 1);
        EXPECT_EQ(spark->offsetY, 2);
        EXPECT_EQ(spark->originalWidth, 10);
        EXPECT_EQ(spark->originalHeight, 12);
        // 8 of 16 page pixels gives 0.5 on both axes; offsets and original size play no part in
        // the coordinates.
        expectUvs(*spark, {{0.f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.f}, {0.f, 0.f}});
    }
}

TEST_F(SkeletonAtlasTest, ReadsEveryPageOfAFile) {
    auto atlas = Atlas::createFromFile(kFolder + "tiny.atlas");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->getPages().size(), 2u);
    EXPECT_EQ(atlas->getPages()[1].name, "tiny2.png");
    ASSERT_TRUE(atlas->getPages()[1].texture);
    EXPECT_EQ(atlas->getPages()[1].texture->getPixelsWide(), 8);
    EXPECT_EQ(atlas->getRegions().size(), 4u);
    // A region's page is an index into getPages(), so 1 is tiny2.png.
    EXPECT_EQ(atlas->findRegion("body")->page, 0u);
    EXPECT_EQ(atlas->findRegion("spark")->page, 1u);
    EXPECT_EQ(atlas->findRegion("nothing"), nullptr);
}

TEST_F(SkeletonAtlasTest, RefusesBrokenAtlasesWithOneLine) {
    // The text to refuse and a piece of the line it must log. A list with a non-number and one
    // with three values instead of four fail alike, and a "size" before the first page name has no
    // page to belong to.
    struct Case {
        const char* text;
        const char* logged;
    } cases[] = {
        {"missing.png\nsize: 4, 4\nr\nbounds: 0, 0, 1, 1\n", "case.atlas: page picture not found"},
        {"tiny.png\nsize: 16, 16\nr\nbounds: 0, x, 1, 1\n", "bad value for \"bounds\""},
        {"tiny.png\nsize: 16, 16\nr\nbounds: 0, 0, 1\n", "bad value for \"bounds\""},
        {"tiny.png\nsize: 16\n", "bad page size"},
        {"tiny.png\nr\nrotate: 180\n", "unsupported rotate: 180"},
        {"size: 16, 16\ntiny.png\n", "outside a page"},
        {"\n\n", "no page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        EXPECT_FALSE(Atlas::createFromText(c.text, kFolder, "case.atlas"));
        // Must stop the test on a mismatch, because the next check reads lines().front().
        ASSERT_EQ(log.problemCount(), 1u);
        EXPECT_TRUE(log.contains(c.logged)) << log.lines().front();
        EXPECT_TRUE(log.contains("case.atlas"));
    }
    LogCapture log;
    EXPECT_FALSE(Atlas::createFromFile(kFolder + "none.atlas"));
    EXPECT_EQ(log.problemCount(), 1u);
}

} // namespace
