/*
 * Measures and rasterises labels with a monospaced font and compares sizes, line lists, pixels and
 * draw-list vertices with expected values. Most tests build a label, read its content size or
 * lines, then ask getTexture() for the whole picture and scan its alpha with the ink helpers.
 * Tests about drawing go through show(), which runs the label in a scene, and then read the
 * Director's draw list after further frames. The fixture sets the assets root before a test and
 * destroys the Director, font cache and file singletons after it, so a label must not be used
 * beyond its test.
 */
#include "engine/nodes/Label.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/GlyphCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// DejaVu Sans Mono: every character has the same advance, which makes wrap points predictable.
const char* const kFont = "fonts/DejaVuSansMono.ttf";

class LabelTest : public ::testing::Test {
protected:
    // Font paths such as kFont are relative, so the root has to be in place before a test creates
    // its first label. TearDown() destroys the FileUtils instance, which is why this is repeated
    // per test.
    void SetUp() override { FileUtils::getInstance()->setAssetsRoot(TUK_TEST_DATA_DIR); }
    void TearDown() override {
        // The Director goes first because it still runs the scene from show(), whose labels draw
        // with cached fonts; the font cache and the file access under it follow.
        Director::destroyInstance();
        FontCache::destroyInstance();
        FileUtils::destroyInstance();
    }

    // Puts the label in a running scene so that stepFrame() draws it.
    static void show(Label* label) {
        // The local handle ends with this method, yet later stepFrame() calls go on drawing the
        // label because the Director runs the scene. One frame is stepped here so that the draw
        // list is already filled on return.
        auto scene = Scene::create();
        scene->addChild(label);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->stepFrame();
    }
};

struct Ink {
    // The minima start far above and the maxima below any pixel index, so the first ink pixel
    // replaces all four. An Ink without pixels keeps maxX at -1, which is what any() tests; its
    // middles mean nothing.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1; // pixel rows top to bottom
    bool any() const { return maxX >= 0; }
    // maxX is the last inked column, so one is added to get the right edge. Ink in columns 90 to
    // 109 gives (90 + 109 + 1) / 2 = 100, the exact centre of a texture 200 wide.
    float midX() const { return (minX + maxX + 1) / 2.f; }
    float midY() const { return (minY + maxY + 1) / 2.f; }
};

// Finds the bounding box of the pixels whose alpha reaches the threshold. The default of 128
// leaves out faint smoothed edges; the outline test passes 1 to count whatever was touched at all.
Ink inkOf(const Texture* t, int alphaAtLeast = 128) {
    Ink ink;
    const auto& px = t->getPixels();
    for (int y = 0; y < t->getPixelsHigh(); ++y) {
        for (int x = 0; x < t->getPixelsWide(); ++x) {
            // Pixels are four bytes, row after row, with alpha last. In a texture 200 wide, x = 2
            // and y = 1 reads byte (200 + 2) * 4 + 3 = 811. The cast makes the whole product
            // std::size_t, so it cannot overflow int.
            if (px[(static_cast<std::size_t>(y) * t->getPixelsWide() + x) * 4 + 3] >= alphaAtLeast) {
                ink.minX = std::min(ink.minX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxX = std::max(ink.maxX, x);
                ink.maxY = std::max(ink.maxY, y);
            }
        }
    }
    return ink;
}

// Ink of one row band [top, bottom) of the texture.
Ink inkOfRows(const Texture* t, int top, int bottom) {
    // Coordinates stay those of the full texture, so the boxes of two bands can be compared
    // directly. The band is not clamped: bottom must not exceed the pixel height.
    Ink ink;
    const auto& px = t->getPixels();
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < t->getPixelsWide(); ++x) {
            if (px[(static_cast<std::size_t>(y) * t->getPixelsWide() + x) * 4 + 3] >= 128) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        }
    }
    return ink;
}

// Looks for one fully covered pixel of exactly this colour. The alpha of the argument is ignored
// and 255 is required instead, so blended edge pixels do not count, and at full alpha it makes no
// difference whether colours are premultiplied.
bool hasOpaquePixel(const Texture* t, Color4B color) {
    const auto& px = t->getPixels();
    // Adding 3 to the index rather than subtracting it from the unsigned size keeps an empty
    // buffer from wrapping round; it simply yields false.
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        if (px[i] == color.r && px[i + 1] == color.g && px[i + 2] == color.b && px[i + 3] == 255) {
            return true;
        }
    }
    return false;
}

// Steps from lead byte to lead byte and checks the byte structure, which is what a wrap inside a
// character would break. For "é", C3 A9, the lead gives length 2 and A9 passes as a continuation
// byte; C3 alone fails because 0 + 2 > 1. An empty string passes, so callers test for emptiness
// themselves.
bool isWholeUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t length = lead < 0x80    ? 1
                                   : lead >= 0xF0 ? 4
                                   : lead >= 0xE0 ? 3
                                   : lead >= 0xC0 ? 2
                                                  : 0;
        // Length 0 means a continuation byte stands where a character should begin, as in the
        // second half of a split one. Returning here also matters for the loop, which would never
        // advance by 0.
        if (length == 0 || i + length > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

} // namespace

TEST_F(LabelTest, ContentSizeFollowsTextAndFontSize) {
    auto one = Label::create("W", kFont, 20);
    auto two = Label::create("WW", kFont, 20);
    auto four = Label::create("WWWW", kFont, 20);
    auto big = Label::create("WWWW", kFont, 40);
    ASSERT_TRUE(one && two && four && big);

    const Size s1 = one->getContentSize(), s2 = two->getContentSize(), s4 = four->getContentSize();
    const Size sBig = big->getContentSize();
    EXPECT_GT(s1.width, 5.f);
    // Comparing differences cancels any constant part of the width: going from two to four
    // characters must add twice what going from one to two added.
    EXPECT_NEAR(s4.width - s2.width, 2.f * (s2.width - s1.width), 1.f); // monospaced
    EXPECT_EQ(s4.height, s1.height);
    EXPECT_NEAR(sBig.width, 2.f * s4.width, 4.f);
    EXPECT_NEAR(sBig.height, 2.f * s4.height, 2.f);
    EXPECT_GT(s1.height, 20.f); // the line height of the font, above the em

    // This label has already been measured as "WWWW", so a size kept from that measurement would
    // show up here. The font size change below checks the same for the height.
    four->setString("WW");
    EXPECT_EQ(four->getContentSize(), s2);
    four->setFontSize(40);
    EXPECT_NEAR(four->getContentSize().height, sBig.height, 0.01f);

    auto empty = Label::create("", kFont, 20);
    // Without fixed dimensions an empty text has no size, no lines and a null texture, so users of
    // getTexture() have to expect null.
    EXPECT_EQ(empty->getContentSize(), Size());
    EXPECT_EQ(empty->getLineCount(), 0u);
    EXPECT_EQ(empty->getTexture(), nullptr);
}

TEST_F(LabelTest, LineBreaksAndWrapping) {
    // Measured at size 20, the size the cases use, so limits can be written in characters instead
    // of points.
    const float advance = Label::create("a", kFont, 20)->getContentSize().width;
    struct Case {
        const char* text;
        // The half characters keep rounding from deciding a case: at 7.5 the seven characters of
        // "aaa bbb" fit with half a character to spare.
        float maxWidthInChars; // 0: no wrapping
        std::vector<std::string> lines;
    };
    // A newline always opens another line, so "a\n" gives two and "\n\n" three. The space at a
    // wrap point is dropped. A word is cut only when it is wider than the limit by itself: at 4.5,
    // "abcdefgh" becomes "abcd" and "efgh", and "x" starts a new line because "efgh x" would need
    // six characters.
    const Case cases[] = {
        {"one line", 0, {"one line"}},
        {"a\nb", 0, {"a", "b"}},
        {"a\n", 0, {"a", ""}},
        {"\n\n", 0, {"", "", ""}},
        {"aaa bbb ccc", 7.5f, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 3.5f, {"aaa", "bbb", "ccc"}},
        {"abcdefghij", 4.5f, {"abcd", "efgh", "ij"}},
        {"ab abcdefgh x", 4.5f, {"ab", "abcd", "efgh", "x"}},
        {"aaa bbb\nc", 5.f, {"aaa", "bbb", "c"}},
        {"short", 100.f, {"short"}},
    };
    // These carry over from case to case, so the table must begin with a single-line text. That
    // one sets the base height, the first text with several lines sets the skip, and later ones
    // are compared with it.
    float oneLineHeight = 0.f, lineSkip = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto label = Label::create(c.text, kFont, 20);
        // A case with 0 passes a limit of 0, which turns wrapping off.
        label->setMaxLineWidth(c.maxWidthInChars * advance);
        EXPECT_EQ(label->getLines(), c.lines);
        EXPECT_EQ(label->getLineCount(), c.lines.size());
        if (c.maxWidthInChars > 0.f) {
            EXPECT_LE(label->getContentSize().width, c.maxWidthInChars * advance);
        }
        const float h = label->getContentSize().height;
        if (c.lines.size() == 1) {
            oneLineHeight = h;
        } else if (oneLineHeight > 0.f) {
            // Each further line adds the same line skip from the font metrics.
            const float skip = (h - oneLineHeight) / float(c.lines.size() - 1);
            EXPECT_GT(skip, 15.f);
            if (lineSkip == 0.f) {
                lineSkip = skip;
            }
            EXPECT_NEAR(skip, lineSkip, 0.01f);
        }
    }
}

TEST_F(LabelTest, FixedDimensionsSetTheBoxAndTheWrapWidth) {
    const float advance = Label::create("a", kFont, 20)->getContentSize().width;
    // Seven characters do not fit into five, so the box width alone causes the wrap, with no call
    // to setMaxLineWidth().
    auto label = Label::create("aaa bbb", kFont, 20, Size(5.f * advance, 200.f));
    EXPECT_EQ(label->getContentSize(), Size(5.f * advance, 200.f));
    EXPECT_EQ(label->getLineCount(), 2u);
    // A fixed box keeps its size even with no text in it, unlike the label without a box, which
    // shrinks to nothing.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(5.f * advance, 200.f));
    // Only the width fixed: the height follows the text.
    label->setDimensions(Size(5.f * advance, 0.f));
    label->setString("aaa");
    EXPECT_EQ(label->getContentSize().width, 5.f * advance);
    EXPECT_NEAR(label->getContentSize().height, Label::create("a", kFont, 20)->getContentSize().height,
                0.01f);
}

TEST_F(LabelTest, AlignmentPlacesInkInsideTheBox) {
    const Size box(200.f, 100.f);
    const TextHAlignment hs[] = {TextHAlignment::Left, TextHAlignment::Center, TextHAlignment::Right};
    const TextVAlignment vs[] = {TextVAlignment::Top, TextVAlignment::Center, TextVAlignment::Bottom};
    for (TextHAlignment h : hs) {
        for (TextVAlignment v : vs) {
            SCOPED_TRACE(testing::Message() << "h " << int(h) << " v " << int(v));
            auto label = Label::create("HH", kFont, 20, box, h, v);
            Texture* t = label->getTexture();
            ASSERT_NE(t, nullptr);
            // One point is one pixel here, so the texture has the size of the box. The limits
            // below are pixel positions in a 200 x 100 picture, hence the asserts.
            ASSERT_EQ(t->getPixelsWide(), 200);
            ASSERT_EQ(t->getPixelsHigh(), 100);
            const Ink ink = inkOf(t);
            ASSERT_TRUE(ink.any());
            switch (h) {
            case TextHAlignment::Left:
                EXPECT_LT(ink.minX, 6);
                break;
            case TextHAlignment::Center:
                EXPECT_NEAR(ink.midX(), 100.f, 2.f);
                break;
            case TextHAlignment::Right:
                // Columns run from 0 to 199, so this accepts 194 to 199 and mirrors the six
                // columns allowed on the left.
                EXPECT_GT(ink.maxX, 193);
                break;
            }
            // Rows run top to bottom: the glyph cap sits a few pixels under the line top.
            switch (v) {
            case TextVAlignment::Top:
                EXPECT_LT(ink.minY, 10);
                break;
            case TextVAlignment::Center:
                // The line is centred as a whole, including the room for descenders that "H" does
                // not use, so its ink lies off the middle and gets more slack than the horizontal
                // check.
                EXPECT_NEAR(ink.midY(), 50.f, 5.f);
                break;
            case TextVAlignment::Bottom:
                // The limit stays well above the last row, 99, because the descender room lies
                // between the foot of the "H" and the bottom of the box.
                EXPECT_GT(ink.maxY, 85);
                break;
            }
        }
    }
}

TEST_F(LabelTest, AlignmentAppliesPerLine) {
    // With no box the block is as wide as its longest line, so alignment moves only the single "H"
    // against the five below it.
    auto label = Label::create("H\nHHHHH", kFont, 20);
    // Two lines of equal height split the picture in the middle, and at scale 1 half the height in
    // points is also the row number.
    const int half = static_cast<int>(label->getContentSize().height / 2.f);
    for (TextHAlignment h : {TextHAlignment::Left, TextHAlignment::Center, TextHAlignment::Right}) {
        SCOPED_TRACE(int(h));
        // The same label is realigned and read again, so a picture kept from the previous
        // alignment would fail the next comparison.
        label->setAlignment(h);
        Texture* t = label->getTexture();
        const Ink first = inkOfRows(t, 0, half), second = inkOfRows(t, half, t->getPixelsHigh());
        ASSERT_TRUE(first.any() && second.any());
        if (h == TextHAlignment::Left) {
            EXPECT_NEAR(first.minX, second.minX, 1);
        } else if (h == TextHAlignment::Center) {
            EXPECT_NEAR(first.midX(), second.midX(), 1.5f);
        } else {
            EXPECT_NEAR(first.maxX, second.maxX, 1);
        }
    }
}

TEST_F(LabelTest, OutlineGrowsTheTextByItsWidthAndDrawsUnderTheFill) {
    auto plain = Label::create("Hi", kFont, 30);
    auto outlined = Label::create("Hi", kFont, 30);
    outlined->enableOutline(Color4B(255, 0, 0, 255), 3.f);

    // An outline of width 3 is added on both sides of each axis, which makes 6 in width and 6 in
    // height.
    EXPECT_NEAR(outlined->getContentSize().width, plain->getContentSize().width + 6.f, 0.01f);
    EXPECT_NEAR(outlined->getContentSize().height, plain->getContentSize().height + 6.f, 0.01f);
    Texture* p = plain->getTexture();
    Texture* o = outlined->getTexture();
    ASSERT_TRUE(p && o);
    EXPECT_EQ(o->getPixelsWide(), p->getPixelsWide() + 6);
    EXPECT_EQ(o->getPixelsHigh(), p->getPixelsHigh() + 6);
    // Threshold 1 includes the faint outer rim of the outline. The extents below leave out the
    // usual + 1 on both sides of the comparison, where it cancels.
    const Ink inkP = inkOf(p, 1), inkO = inkOf(o, 1);
    EXPECT_NEAR(inkO.maxX - inkO.minX, inkP.maxX - inkP.minX + 6, 1);
    // Both colours must survive at full strength: red around the glyphs, and white, the fill of a
    // label whose text colour was not set, on top of it.
    EXPECT_TRUE(hasOpaquePixel(o, Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(hasOpaquePixel(o, Color4B(255, 255, 255, 255)));

    outlined->disableOutline();
    EXPECT_EQ(outlined->getContentSize(), plain->getContentSize());
}

TEST_F(LabelTest, ShadowIsOffsetUnderTheTextOutsideTheBox) {
    auto label = Label::create("Hi", kFont, 30);
    const Size size = label->getContentSize();
    const Texture* before = label->getTexture();
    // Copied now, because the changes below make the label rasterise again and the old texture is
    // not read after that.
    const int plainHigh = before->getPixelsHigh();
    label->setTextColor(Color4B(186, 0, 0, 255));
    // Label space has y pointing up, so -4 moves the shadow down.
    label->enableShadow(Color4B(0, 0, 255, 255), Vec2(0.f, -4.f));

    EXPECT_EQ(label->getContentSize(), size);
    Texture* t = label->getTexture();
    ASSERT_NE(t, nullptr);
    // The picture gains four rows below the text while the content size stays the same. The
    // texture rectangle therefore runs from -4 to the old height, and the text does not move when
    // a shadow is switched on.
    EXPECT_EQ(t->getPixelsHigh(), plainHigh + 4);
    EXPECT_NEAR(label->getTextureRect().getMinY(), -4.f, 0.01f);
    EXPECT_NEAR(label->getTextureRect().getMaxY(), size.height, 0.01f);
    EXPECT_TRUE(hasOpaquePixel(t, Color4B(186, 0, 0, 255)));
    EXPECT_TRUE(hasOpaquePixel(t, Color4B(0, 0, 255, 255)));
    // Under the text: the lowest ink rows are shadow only.
    const Ink ink = inkOf(t);
    const auto& px = t->getPixels();
    // Scans the lowest row holding ink. A fully opaque pixel there must be pure blue; partly
    // transparent ones are passed over because their colour is a blended edge. Red in that row
    // would mean the text reaches as low as its shadow.
    bool bottomIsShadow = true;
    for (int x = 0; x < t->getPixelsWide(); ++x) {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(ink.maxY) * t->getPixelsWide() + x) * 4];
        if (p[3] == 255 && !(p[0] == 0 && p[1] == 0 && p[2] == 255)) {
            bottomIsShadow = false;
        }
    }
    EXPECT_TRUE(bottomIsShadow);
}

// Labels draw from the glyph cache: frames, colours and opacity rasterise nothing, a new text
// only the glyphs the cache has not seen, and the vertex colours carry fill, outline and tint.
TEST_F(LabelTest, GlyphsAreRasterisedOnceAndColoursAreVertexColours) {
    engine::GlyphCache* glyphs = engine::GlyphCache::getInstance();
    auto label = Label::create("12", kFont, 30);
    show(label);
    // The list is refilled by each frame, so this one reference shows the latest frame after every
    // stepFrame() below.
    const DrawList& list = Director::getInstance()->getDrawList();
    ASSERT_FALSE(list.commands().empty());
    const Texture* page = list.commands()[0].texture;
    ASSERT_NE(page, nullptr);
    // Taken after the first draw, when "1" and "2" are already in the cache. The version changes
    // when the page's pixels do, so an equal version means nothing was rasterised or uploaded
    // anew.
    const auto version = page->getVersion();
    const std::size_t cached = glyphs->getGlyphCount();
    for (int i = 0; i < 3; ++i) {
        Director::getInstance()->stepFrame();
    }
    label->setColor(Color3B(250, 178, 11));
    label->setOpacity(128);
    Director::getInstance()->stepFrame();
    EXPECT_EQ(page->getVersion(), version);
    EXPECT_EQ(glyphs->getGlyphCount(), cached);
    // Both digits come from one page texture and so fit into a single draw command.
    ASSERT_EQ(list.commands().size(), 1u);
    // The white fill multiplied by the tint is the tint itself, and the opacity of 128 becomes the
    // vertex alpha.
    EXPECT_EQ(list.vertices()[0].color, Color4B(250, 178, 11, 128));

    label->setString("21"); // the same glyphs
    Director::getInstance()->stepFrame();
    EXPECT_EQ(page->getVersion(), version);
    EXPECT_EQ(glyphs->getGlyphCount(), cached);

    label->setString("123"); // one new glyph
    Director::getInstance()->stepFrame();
    EXPECT_EQ(glyphs->getGlyphCount(), cached + 1);
    const auto changed = page->getVersion();
    EXPECT_NE(changed, version);
    Director::getInstance()->stepFrame();
    EXPECT_EQ(page->getVersion(), changed);

    // Outlined: outline glyphs in the outline colour under the tinted fill, both faded.
    label->enableOutline(Color4B(78, 22, 0, 255), 5.f);
    Director::getInstance()->stepFrame();
    const std::size_t outlined = glyphs->getGlyphCount();
    // Outline glyphs are cache entries of their own. Since the first count, "3" added one and the
    // outlines of "1", "2" and "3" added three.
    EXPECT_EQ(outlined, cached + 1 + 3);
    // Three outline quads and three fill quads, with four vertices each.
    ASSERT_EQ(list.vertices().size(), 6u * 4u);
    // The outline comes first in the list and so lies underneath. It keeps its own colour in spite
    // of the tint and takes on only the opacity.
    EXPECT_EQ(list.vertices().front().color, Color4B(78, 22, 0, 128));
    EXPECT_EQ(list.vertices().back().color, Color4B(250, 178, 11, 128));
    label->setColor(Color3B::white());
    Director::getInstance()->stepFrame();
    EXPECT_EQ(glyphs->getGlyphCount(), outlined);
    EXPECT_EQ(list.vertices().back().color, Color4B(255, 255, 255, 128));
    // The whole picture, made on request, bakes the same colours.
    Texture* t = label->getTexture();
    ASSERT_NE(t, nullptr);
    // The match needs alpha 255 although the label's opacity is 128, so the node's opacity is not
    // baked into this picture.
    EXPECT_TRUE(hasOpaquePixel(t, Color4B(78, 22, 0, 255)));
    EXPECT_TRUE(hasOpaquePixel(t, Color4B(255, 255, 255, 255)));
}

TEST_F(LabelTest, Utf8TextMeasuresAndWrapsWholeCharacters) {
    for (const char* text : {"é", "한", "Café 한국"}) {
        SCOPED_TRACE(text);
        auto label = Label::create(text, kFont, 20);
        EXPECT_GT(label->getContentSize().width, 5.f);
        EXPECT_EQ(label->getLineCount(), 1u);
        EXPECT_NE(label->getTexture(), nullptr);
    }
    const float advance = Label::create("a", kFont, 20)->getContentSize().width;
    for (const char* text : {"ééééééé", "한한한한한한한", "aé한aé한a"}) {
        SCOPED_TRACE(text);
        auto label = Label::create(text, kFont, 20);
        // Two characters as wide as "a" fit, so seven "é" need four lines. The check asks for only
        // three or more, which leaves room for other character widths.
        label->setMaxLineWidth(2.5f * advance);
        EXPECT_GE(label->getLineCount(), 3u);
        std::string joined;
        // These texts contain no spaces, so wrapping drops nothing and the joined lines must give
        // back the input byte for byte.
        for (const std::string& line : label->getLines()) {
            EXPECT_TRUE(isWholeUtf8(line)) << line;
            EXPECT_FALSE(line.empty());
            joined += line;
        }
        EXPECT_EQ(joined, text);
    }
}

TEST_F(LabelTest, MissingFontShowsNothingAndLogsOnce) {
    // Has to exist before the first label is created, or the report about the missing font would
    // escape it.
    LogCapture log;
    auto label = Label::create("LEVEL 1", "fonts/missing.ttf", 70);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContentSize(), Size());
    show(label);
    for (int i = 0; i < 3; ++i) {
        Director::getInstance()->stepFrame();
    }
    // New text, an outline and further frames all need the font again; none of them may log a
    // second time.
    label->setString("LEVEL 2");
    label->enableOutline(Color4B(0, 0, 0, 255), 5.f);
    Director::getInstance()->stepFrame();
    // Another label and another size with the same path add no line either, so the report is tied
    // to the path.
    auto other = Label::create("x", "fonts/missing.ttf", 20);
    // A file that is there but is no font: the same, with its own line.
    auto notAFont = Label::create("x", "fonts/DejaVu-LICENSE.txt", 20);
    notAFont->setString("y");
    EXPECT_EQ(notAFont->getContentSize(), Size());

    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_EQ(Director::getInstance()->getDrawList().triangleCount(), 0u);
    // One line per bad path, although three labels used them.
    EXPECT_EQ(log.problemCount(), 2u);
    EXPECT_TRUE(log.contains("fonts/missing.ttf"));
    EXPECT_TRUE(log.contains("fonts/DejaVu-LICENSE.txt"));
}

TEST_F(LabelTest, PixelScaleSharpensWithoutChangingTheSize) {
    auto atOne = Label::create("Score 42\nok", kFont, 30);
    atOne->enableOutline(Color4B(0, 0, 0, 255), 4.f);
    // Size and pixel counts are copied before the window grows, because this label is rasterised
    // again at the new scale at the end.
    const Size size = atOne->getContentSize();
    Texture* t1 = atOne->getTexture();
    ASSERT_NE(t1, nullptr);
    const int wide1 = t1->getPixelsWide(), high1 = t1->getPixelsHigh();

    // 1440 / 720 and 2560 / 1280 both give a pixel scale of 2.
    Director::getInstance()->setFrameSize(Size(1440.f, 2560.f)); // design 720 x 1280
    auto atTwo = Label::create("Score 42\nok", kFont, 30);
    atTwo->enableOutline(Color4B(0, 0, 0, 255), 4.f);
    atTwo->setAnchorPoint(Vec2(0.5f, 0.5f));
    atTwo->setPosition(100.f, 200.f);
    EXPECT_EQ(atTwo->getContentSize(), size);
    show(atTwo);

    Texture* t2 = atTwo->getTexture();
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->getPixelScale(), 2.f);
    EXPECT_NEAR(t2->getPixelsWide(), 2 * wide1, 6);
    EXPECT_NEAR(t2->getPixelsHigh(), 2 * high1, 6);
    // The texture's content size is its pixel size divided by the scale, so twice the pixels still
    // cover the same points.
    EXPECT_NEAR(t2->getContentSize().width, size.width, 1.f);
    EXPECT_NEAR(t2->getContentSize().height, size.height, 1.f);

    // The glyph quads lie in the content box around the anchor (their transparent border may
    // reach half a pixel out of it), and the outline comes close to its sides.
    const auto& v = Director::getInstance()->getDrawList().vertices();
    ASSERT_GT(v.size(), 4u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& vertex : v) {
        minX = std::min(minX, vertex.position.x);
        maxX = std::max(maxX, vertex.position.x);
        minY = std::min(minY, vertex.position.y);
        maxY = std::max(maxY, vertex.position.y);
    }
    // Vertices are in design points, not pixels: the anchor in the middle puts the sides half a
    // width from x = 100. Vertically only the outer bounds are checked, as a line is taller than
    // its ink.
    EXPECT_NEAR(minX, 100.f - size.width / 2.f, 2.f);
    EXPECT_NEAR(maxX, 100.f + size.width / 2.f, 2.f);
    EXPECT_GE(minY, 200.f - size.height / 2.f - 1.f);
    EXPECT_LE(maxY, 200.f + size.height / 2.f + 1.f);

    // The label that was rasterised at scale 1 follows the window the next time it is drawn.
    EXPECT_EQ(atOne->getTexture()->getPixelScale(), 2.f);
    EXPECT_EQ(atOne->getContentSize(), size);
}
