/*
 * Checks which part of its sprite a ProgressBar shows for a given percentage, midpoint and change
 * rate. The tests build a bar around a plain white texture, set it up, then either ask for the
 * filled area in normalised coordinates or visit the bar and inspect the quad it adds to a draw
 * list. Vertex 0 is the bottom-left corner and vertex 2 the top-right, so these two fix the whole
 * rectangle.
 */
#include "engine/nodes/ProgressBar.h"
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

RefPtr<Texture> blankTexture(int w, int h) {
    return Texture::createFromPixels(w, h,
                                     std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255));
}

// The tolerance is tight for large values: floats from 128 to 256 lie about 1.5e-5 apart, so an
// edge expected at 210 has to match exactly.
void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

// Each call starts with an empty list and a default visit state, so the vertices come from this
// one visit and the bar's own position places them.
std::vector<DrawVertex> drawn(ProgressBar* bar) {
    DrawList list;
    bar->visit(list, VisitState{});
    return list.vertices();
}

TEST(ProgressBarTest, HorizontalBarFillsFromTheLeft) {
    RefPtr<ProgressBar> bar = ProgressBar::create(Sprite::createWithTexture(blankTexture(200, 40)));
    bar->setMidpoint(Vec2(0.f, 0.5f));
    bar->setBarChangeRate(Vec2(1.f, 0.f));
    // With the anchor at the corner, the position below is the bar's bottom-left, so the full bar
    // spans x 10 to 210 and y 100 to 140.
    bar->setAnchorPoint(Vec2(0.f, 0.f));
    bar->setPosition(10.f, 100.f);
    EXPECT_EQ(bar->getContentSize(), Size(200.f, 40.f));

    struct Case {
        float percentage;
        float expectedPercentage;
        float rightEdge; // world x of the filled part's right edge; < 0: nothing drawn
    };
    // Percentages are clamped to 0 to 100 when set: -5 reads back as 0 and 150 as 100. Half full
    // ends at 10 + 0.5 * 200 = 110.
    const Case cases[] = {
        {0.f, 0.f, -1.f},      {-5.f, 0.f, -1.f},     {50.f, 50.f, 110.f},
        {100.f, 100.f, 210.f}, {150.f, 100.f, 210.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "percentage " << c.percentage);
        bar->setPercentage(c.percentage);
        EXPECT_EQ(bar->getPercentage(), c.expectedPercentage);
        const auto v = drawn(bar);
        if (c.rightEdge < 0.f) {
            // An empty bar adds no vertices at all, not a quad of zero width.
            EXPECT_TRUE(v.empty());
            continue;
        }
        ASSERT_EQ(v.size(), 4u);
        // For the right edge 110 this gives (110 - 10) / 200 = 0.5. The v axis runs downwards, so
        // the bottom edge has v = 1.
        const float u = (c.rightEdge - 10.f) / 200.f;
        expectNear(v[0].position, {10.f, 100.f}, "bottom-left");
        expectNear(v[2].position, {c.rightEdge, 140.f}, "top-right");
        // Texture coordinates cover the same part of the picture.
        expectNear(v[0].uv, {0.f, 1.f}, "bottom-left uv");
        expectNear(v[2].uv, {u, 0.f}, "top-right uv");
    }
}

TEST(ProgressBarTest, MidpointAndRateChooseWhereTheFillGrows) {
    RefPtr<ProgressBar> bar = ProgressBar::create(Sprite::createWithTexture(blankTexture(100, 100)));
    struct Case {
        Vec2 midpoint, rate;
        Rect filled; // normalised, at 40 %
    };
    // On an axis with rate 1 the fill starts at midpoint * (1 - 0.4): 0.6 for midpoint 1 and 0.3
    // for 0.5. An axis with rate 0 stays full whatever its midpoint.
    const Case cases[] = {
        {{1.f, 0.5f}, {1.f, 0.f}, Rect(0.6f, 0.f, 0.4f, 1.f)},    // from the right
        {{0.5f, 0.5f}, {1.f, 0.f}, Rect(0.3f, 0.f, 0.4f, 1.f)},   // from the centre out
        {{0.5f, 0.f}, {0.f, 1.f}, Rect(0.f, 0.f, 1.f, 0.4f)},     // upwards
        {{0.5f, 0.5f}, {1.f, 1.f}, Rect(0.3f, 0.3f, 0.4f, 0.4f)}, // both axes
    };
    // Set once before the loop, so a new midpoint or rate must take effect without setting the
    // percentage again.
    bar->setPercentage(40.f);
    for (const Case& c : cases) {
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        const Rect area = bar->getFilledArea();
        SCOPED_TRACE(testing::Message() << "midpoint " << c.midpoint.x << "," << c.midpoint.y);
        EXPECT_NEAR(area.getMinX(), c.filled.getMinX(), 1e-5f);
        EXPECT_NEAR(area.getMinY(), c.filled.getMinY(), 1e-5f);
        EXPECT_NEAR(area.getMaxX(), c.filled.getMaxX(), 1e-5f);
        EXPECT_NEAR(area.getMaxY(), c.filled.getMaxY(), 1e-5f);
    }
}

TEST(ProgressBarTest, UsesTheSpritesPictureRegionAndLooks) {
    // The fill picture is a region of an atlas page, flipped, tinted and half transparent.
    RefPtr<Texture> page = blankTexture(100, 50);
    RefPtr<Sprite> fill = Sprite::createWithRegion(TextureRegion{page, Rect(20.f, 10.f, 40.f, 20.f), false});
    fill->setFlippedX(true);
    fill->setColor(Color3B(255, 128, 0));
    fill->setOpacity(128);
    RefPtr<ProgressBar> bar = ProgressBar::create(fill);
    bar->setMidpoint(Vec2(0.f, 0.5f));
    bar->setBarChangeRate(Vec2(1.f, 0.f));
    bar->setPercentage(25.f);

    const auto v = drawn(bar);
    ASSERT_EQ(v.size(), 4u);
    // Flipped: the bar's left edge shows the region's right edge (u = 60 / 100).
    expectNear(v[0].uv, {0.6f, 0.6f}, "bottom-left uv");
    // The region covers u 0.2 to 0.6 and v 0.2 to 0.6 of the page. A quarter of its width is 0.1,
    // so the flipped fill runs from u = 0.6 down to 0.5.
    expectNear(v[2].uv, {0.5f, 0.2f}, "top-right uv");
    EXPECT_EQ(v[0].color, Color4B(255, 128, 0, 128));
}

} // namespace
