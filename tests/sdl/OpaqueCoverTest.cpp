/*
 * Pins the pixel arithmetic of three rectangle helpers in which a pixel counts by its centre, at n
 * + 0.5. coveredPixels has to err on the small side: it gives nothing unless two triangles fill an
 * axis-aligned box, and leaves out centres on the edge or barely inside it. touchedPixels errs the
 * other way and keeps centres on the edge. uncovered cuts a cover off a region only where one
 * rectangle remains, and otherwise returns the region whole.
 */
#include "engine/backends/sdl/OpaqueCover.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace engine;

namespace {

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Four corners in the order a quad is added (bottom-left, bottom-right, top-right, top-left in
// y-up design space; here y down), split on one diagonal.
std::vector<SDL_Vertex> box(float left, float top, float right, float bottom) {
    std::vector<SDL_Vertex> v(4);
    v[0].position = {left, bottom};
    v[1].position = {right, bottom};
    v[2].position = {right, top};
    v[3].position = {left, top};
    return v;
}

constexpr int kHalves[6] = {0, 1, 2, 0, 2, 3};
const SDL_Rect kScreen{0, 0, 20, 20};

TEST(OpaqueCoverTest, OnlyTwoHalvesOfAnAxisAlignedBoxCoverAndOnlyPixelsCentredWellInside) {
    struct Case {
        const char* name;
        std::vector<SDL_Vertex> vertices;
        int indices[6];
        SDL_Rect clip;
        std::optional<SDL_Rect> expected;
    };
    // Moving one corner by half a unit slants the right edge, so the two halves still meet but no
    // longer form a box.
    std::vector<SDL_Vertex> skewed = box(2.f, 2.f, 10.f, 10.f);
    skewed[2].position.x = 10.5f;
    // Edges at 2 and 10 hold the centres 2.5 to 9.5, so columns 2 to 9, width 8. With edges at 2.5
    // and 9.5 both outer centres lie on the edge and drop out, leaving columns 3 to 8, width 6.
    // Between 2.6 and 3.4 there is no centre, which gives no value rather than an empty rectangle.
    const std::vector<Case> cases = {
        {"whole pixels", box(2.f, 3.f, 10.f, 8.f), {0, 1, 2, 0, 2, 3}, kScreen, SDL_Rect{2, 3, 8, 5}},
        {"the other diagonal", box(2.f, 3.f, 10.f, 8.f), {0, 1, 3, 1, 2, 3}, kScreen, SDL_Rect{2, 3, 8, 5}},
        // Centres at 2.5 and 9.5 lie inside [2.4, 9.6]; 2.49 leaves 2.5 inside by less than the margin.
        {"fractional edges", box(2.4f, 3.4f, 9.6f, 7.6f), {0, 1, 2, 0, 2, 3}, kScreen, SDL_Rect{2, 3, 8, 5}},
        {"a centre on the edge", box(2.5f, 3.f, 9.5f, 8.f), {0, 1, 2, 0, 2, 3}, kScreen, SDL_Rect{3, 3, 6, 5}},
        {"a centre within the margin", box(2.49f, 3.f, 10.f, 8.f), {0, 1, 2, 0, 2, 3}, kScreen,
         SDL_Rect{3, 3, 7, 5}},
        {"cut by the clip", box(-5.f, -5.f, 30.f, 8.f), {0, 1, 2, 0, 2, 3}, SDL_Rect{0, 0, 20, 6},
         SDL_Rect{0, 0, 20, 6}},
        {"the same half twice", box(2.f, 3.f, 10.f, 8.f), {0, 1, 2, 0, 1, 2}, kScreen, std::nullopt},
        {"halves on crossing diagonals", box(2.f, 3.f, 10.f, 8.f), {0, 1, 2, 1, 2, 3}, kScreen, std::nullopt},
        {"a degenerate triangle", box(2.f, 3.f, 10.f, 8.f), {0, 1, 1, 0, 2, 3}, kScreen, std::nullopt},
        {"not a box", skewed, {0, 1, 2, 0, 2, 3}, kScreen, std::nullopt},
        {"thinner than a pixel centre", box(2.6f, 3.f, 3.4f, 8.f), {0, 1, 2, 0, 2, 3}, kScreen, std::nullopt},
        {"outside the clip", box(2.f, 3.f, 10.f, 8.f), {0, 1, 2, 0, 2, 3}, SDL_Rect{12, 0, 8, 20}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SDL_Rect> got = coveredPixels(c.vertices.data(), c.indices, c.clip);
        // Must stop the test on a mismatch, since the expected value is dereferenced below
        // whenever a result came back.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_TRUE(sameRect(*got, *c.expected))
                << got->x << "," << got->y << " " << got->w << "x" << got->h;
        }
    }
}

TEST(OpaqueCoverTest, TouchedPixelsHoldEveryCentreTheVerticesCanReach) {
    // The bottom edge at 7.51 just takes in the centre at 7.5, so rows 3 to 7 are touched, height
    // 5.
    const std::vector<SDL_Vertex> v = box(2.4f, 3.5f, 9.6f, 7.51f);
    const SDL_Rect got = touchedPixels(v.data(), 4, kScreen);
    // Centres from 2.5 to 9.5 across; 3.5 (on the edge) to 7.5 down.
    EXPECT_TRUE(sameRect(got, SDL_Rect{2, 3, 8, 5})) << got.x << "," << got.y << " " << got.w << "x" << got.h;
    // A clip 5 wide ends at column 4, leaving columns 2 to 4.
    const SDL_Rect clipped = touchedPixels(v.data(), 4, SDL_Rect{0, 0, 5, 20});
    EXPECT_TRUE(sameRect(clipped, SDL_Rect{2, 3, 3, 5}));
}

TEST(OpaqueCoverTest, WhatIsLeftIsTheRegionWithoutABandTheCoverSpans) {
    const SDL_Rect region{2, 2, 10, 10}; // x 2..11, y 2..11
    struct Case {
        const char* name;
        SDL_Rect cover;
        SDL_Rect expected;
    };
    // The bottom band covers rows 8 to 19, so rows 2 to 7 of the region remain, height 6. The band
    // one column short starts at x 3 and leaves column 2 bare, so nothing may be cut off.
    const Case cases[] = {
        {"bottom band", {0, 8, 20, 12}, {2, 2, 10, 6}},
        {"top band", {2, 0, 10, 5}, {2, 5, 10, 7}},
        {"left band", {0, 0, 4, 20}, {4, 2, 8, 10}},
        {"right band", {9, 2, 3, 10}, {2, 2, 7, 10}},
        {"all of it", {2, 2, 10, 10}, {2, 12, 10, 0}},
        {"a band in the middle", {0, 5, 20, 2}, region},
        {"a band one column short", {3, 8, 20, 12}, region},
        {"a corner", {8, 8, 10, 10}, region},
        {"beside it", {12, 0, 5, 20}, region},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SDL_Rect got = uncovered(region, c.cover);
        // Only emptiness matters when nothing is left; the position of an empty rectangle isn't
        // compared.
        if (c.expected.w == 0 || c.expected.h == 0) {
            EXPECT_TRUE(got.w <= 0 || got.h <= 0);
        } else {
            EXPECT_TRUE(sameRect(got, c.expected)) << got.x << "," << got.y << " " << got.w << "x" << got.h;
        }
    }
}

} // namespace
