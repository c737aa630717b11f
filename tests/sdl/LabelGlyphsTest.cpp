// Labels draw from the glyph cache; the result must look like the label rasterised as one
// picture, the way labels were drawn before: each case composites the label's glyph quads and
// compares them pixel by pixel with that picture.

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontCache.h"
#include "engine/render/GlyphCache.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace engine;

namespace {

// One label to compare. The label comes from a callable rather than ready-made, because each pass
// of the loop must first give the director its window size, and destroys that director at the end.
struct Case {
    const char* name;
    float pixelScale;
    std::function<RefPtr<Label>()> make;
};

RefPtr<Label> outlined(const char* text, const char* font, float size, Color4B fill, Color4B outline,
                       float width) {
    auto label = Label::create(text, font, size);
    label->setTextColor(fill);
    label->enableOutline(outline, width);
    return label;
}

class LabelGlyphsTest : public ::testing::Test {
protected:
    // Also runs when an ASSERT leaves the loop early, with that pass's director still alive. The
    // loop itself destroys only the director, so the font and glyph caches are dropped here.
    void TearDown() override {
        Director::destroyInstance();
        FontCache::destroyInstance();
        GlyphCache::destroyInstance();
    }
};

TEST_F(LabelGlyphsTest, GlyphsLookLikeTheWholePicture) {
    FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
    const Case cases[] = {
        {"score", 1.f,
         [] {
             return outlined("1234567890", "fonts/Commodore.ttf", 70, {255, 255, 255, 255}, {0, 0, 0, 255},
                             5);
         }},
        {"level", 1.f,
         [] {
             return outlined("LEVEL 12", "fonts/Sabo-Filled.otf", 130, {250, 178, 11, 255}, {78, 22, 0, 255},
                             5);
         }},
        {"score, big window", 1.5f,
         [] {
             return outlined("98765", "fonts/Commodore.ttf", 70, {255, 255, 255, 255}, {0, 0, 0, 255}, 5);
         }},
        {"plain lines, centred", 1.f,
         [] {
             return Label::create("TUK\nrock paper scissors\n\nthe end", "fonts/Commodore.ttf", 28,
                                  Size(420, 0), TextHAlignment::Center, TextVAlignment::Top);
         }},
        {"outline and shadow", 1.f,
         [] {
             auto label =
                 outlined("GAME OVER", "fonts/game_over.ttf", 90, {255, 80, 80, 255}, {30, 0, 0, 255}, 3);
             label->enableShadow(Color4B(0, 0, 0, 160), Vec2(4, -6));
             return label;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director* director = Director::getInstance();
        director->setDesignResolutionSize(720.f, 1280.f);
        // Both sides grow by the same factor, so one scale serves x and y: 1.5 gives a window of
        // 1080 x 1920 for the 720 x 1280 design area.
        const int wide = static_cast<int>(720 * c.pixelScale), high = static_cast<int>(1280 * c.pixelScale);
        director->setFrameSize(Size(static_cast<float>(wide), static_cast<float>(high)));
        RefPtr<Label> label = c.make();
        ASSERT_TRUE(label);
        const Vec2 origin(40.f, 600.f);
        label->setPosition(origin);

        DrawList glyphs;
        Node::DrawState state;
        // The label has no parent, so its own transform already places it in the world, and white
        // leaves its colours untinted.
        state.nodeToWorld = label->getNodeToWorldTransform();
        state.color = Color3B::white();
        label->draw(glyphs, state);
        ASSERT_GT(glyphs.triangleCount(), 0u);

        // The glyph quads composited exactly (straight alpha over, premultiplied sums) on the
        // picture's pixel grid: SDL's software renderer maps a quad a pixel wider than its
        // texels, which would blur the comparison for both.
        Texture* picture = label->getTexture();
        ASSERT_NE(picture, nullptr);
        const Rect& r = label->getTextureRect();
        const int w = picture->getPixelsWide(), h = picture->getPixelsHigh();
        const float scale = c.pixelScale;
        // Four floats per picture pixel, premultiplied by alpha and starting out fully
        // transparent.
        std::vector<float> canvas(static_cast<std::size_t>(w) * h * 4, 0.f);
        const auto& v = glyphs.vertices();
        for (const DrawCommand& cmd : glyphs.commands()) {
            const Texture* page = cmd.texture;
            ASSERT_NE(page, nullptr);
            // Six indices make one quad. Taking the extremes over all six rebuilds its box
            // whatever the corner order, which works because the label isn't rotated. Only the
            // smallest u and v are needed: texels are then read one per canvas pixel.
            for (std::uint32_t q = cmd.firstIndex; q < cmd.firstIndex + cmd.indexCount; q += 6) {
                float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minU = 1e9f, minV = 1e9f;
                Color4B color;
                for (int k = 0; k < 6; ++k) {
                    const DrawVertex& dv = v[glyphs.indices()[q + static_cast<std::uint32_t>(k)]];
                    minX = std::min(minX, dv.position.x);
                    maxX = std::max(maxX, dv.position.x);
                    minY = std::min(minY, dv.position.y);
                    maxY = std::max(maxY, dv.position.y);
                    minU = std::min(minU, dv.uv.x);
                    minV = std::min(minV, dv.uv.y);
                    color = dv.color;
                }
                // From design units to a picture column: take off the label's position and the
                // left edge of its picture, then scale. With a picture starting at x -10 and scale
                // 1.5, a quad edge at x 50 gives (50 - 40 + 10) * 1.5 = column 30.
                const int x0 = static_cast<int>(std::lround((minX - origin.x - r.getMinX()) * scale));
                // Design y runs up and rows run down, so the row is measured from the picture's
                // top edge. With that edge 80 above the origin, a quad top at y 660 gives (600 +
                // 80 - 660) * 1.5 = row 30.
                const int y0 = static_cast<int>(std::lround((origin.y + r.getMaxY() - maxY) * scale));
                const int qw = static_cast<int>(std::lround((maxX - minX) * scale));
                const int qh = static_cast<int>(std::lround((maxY - minY) * scale));
                const int tx0 =
                    static_cast<int>(std::lround(minU * static_cast<float>(page->getPixelsWide())));
                const int ty0 =
                    static_cast<int>(std::lround(minV * static_cast<float>(page->getPixelsHigh())));
                for (int y = 0; y < qh; ++y) {
                    for (int x = 0; x < qw; ++x) {
                        const int cx = x0 + x, cy = y0 + y;
                        const std::uint8_t* t =
                            &page->getPixels()[(static_cast<std::size_t>(ty0 + y) * page->getPixelsWide() +
                                                tx0 + x) *
                                               4];
                        // A quad may hang over the picture's border as long as its texels there
                        // are fully transparent. Skipping them also keeps the canvas index in
                        // range.
                        if (cx < 0 || cy < 0 || cx >= w || cy >= h) {
                            ASSERT_EQ(t[3], 0) << "ink outside the picture at " << cx << ", " << cy;
                            continue;
                        }
                        // Coverage from the page times the vertex alpha: a texel of 128 under a
                        // shadow alpha of 160 gives about 0.31.
                        const float a = t[3] / 255.f * color.a / 255.f;
                        float* d = &canvas[(static_cast<std::size_t>(cy) * w + cx) * 4];
                        const float keep = 1.f - a;
                        // The texel's colour is straight, so it is multiplied by its alpha as it
                        // is added, while what lies below is already premultiplied and only fades.
                        // The commands must therefore be taken in list order.
                        d[0] = t[0] / 255.f * color.r / 255.f * a + d[0] * keep;
                        d[1] = t[1] / 255.f * color.g / 255.f * a + d[1] * keep;
                        d[2] = t[2] / 255.f * color.b / 255.f * a + d[2] * keep;
                        d[3] = a + d[3] * keep;
                    }
                }
            }
        }
        std::size_t inked = 0, differing = 0;
        int worst = 0;
        for (std::size_t p = 0; p < canvas.size(); p += 4) {
            const std::uint8_t* b = &picture->getPixels()[p];
            const float pa = b[3] / 255.f;
            // The picture's straight colours are premultiplied to match the canvas. A pixel with
            // alpha 0 then compares as zero, whatever colour it stores.
            const float expected[4] = {b[0] / 255.f * pa, b[1] / 255.f * pa, b[2] / 255.f * pa, pa};
            int diff = 0;
            for (int ch = 0; ch < 4; ++ch) {
                diff = std::max(
                    diff, static_cast<int>(std::lround(std::abs(canvas[p + ch] - expected[ch]) * 255.f)));
            }
            // Ink in either image counts, so a glyph missing from one of them still enters the
            // total. The comparisons add 0 or 1.
            inked += b[3] > 0 || canvas[p + 3] > 0.f;
            differing += diff > 24;
            worst = std::max(worst, diff);
        }
        // Keeps the 1% limit below meaningful: with 501 inked pixels, up to 5 may differ.
        ASSERT_GT(inked, 500u);
        // Overlapping glyph edges blend instead of taking the larger coverage: a few pixels at
        // the joins of outlined glyphs, never a glyph out of place.
        EXPECT_LT(static_cast<double>(differing), 0.01 * static_cast<double>(inked))
            << differing << " of " << inked << " pixels differ by more than 24, worst " << worst;
        // The share alone could hide a small but total mismatch in a large label, so the single
        // worst channel difference is bounded as well.
        EXPECT_LT(worst, 96) << "a glyph out of place";
        // Setting the variable to any value prints the figures for passing cases too.
        if (std::getenv("TUK_LABEL_GLYPHS_REPORT")) {
            std::printf("%s: %zu of %zu inked pixels differ by > 24, worst %d\n", c.name, differing, inked,
                        worst);
        }
        // The label goes before the director, and the next case gets a new director for its own
        // window size.
        label.reset();
        Director::destroyInstance();
    }
}

} // namespace
