#include "engine/backends/sdl/SdlDrawListRenderer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

constexpr Color4B kRed(255, 0, 0, 255);
constexpr Color4B kGreen(0, 255, 0, 255);
constexpr Color4B kBlack(0, 0, 0, 255);

// A solid rectangle in design coordinates (y up).
void addRect(DrawList& list, float left, float bottom, float right, float top, Color4B color) {
    const Vec2 corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    const Vec2 uvs[4] = {};
    list.addQuad(nullptr, corners, uvs, color);
}

struct ClipCase {
    const char* name;
    int surfaceWide;
    // Window pixels (y down) and the colour each must have.
    std::vector<std::pair<SDL_Point, Color4B>> expected;
};

// An 8 x 8 design area: a red rectangle far past its edges clipped to the left half, then a
// green one past its edges without a clip of its own, covering the right half and beyond.
// Wider than the area, the surface has bars, which nothing may reach; as wide, there are none
// and the unclipped command reaches every pixel of its own.
TEST(SdlDrawListRendererTest, ClipsAreKeptAndDroppedCommandByCommandAndBarsStayClear) {
    const std::vector<ClipCase> cases = {
        {"bars left and right", 16, {{{1, 4}, kBlack}, {{14, 4}, kBlack}, {{5, 4}, kRed}, {{10, 4}, kGreen}}},
        {"no bars", 8, {{{1, 4}, kRed}, {{3, 0}, kRed}, {{6, 4}, kGreen}, {{7, 7}, kGreen}}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.surfaceWide, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        {
            SdlDrawListRenderer drawer(renderer);
            DrawList list;
            list.pushClip(Rect(0.f, 0.f, 4.f, 8.f));
            addRect(list, -20.f, -20.f, 20.f, 20.f, kRed);
            list.popClip();
            addRect(list, 4.f, -20.f, 20.f, 20.f, kGreen);
            ASSERT_EQ(list.commands().size(), 2u);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            ASSERT_TRUE(drawer.render(list, Size(8.f, 8.f)));
            for (const auto& [at, colour] : c.expected) {
                std::uint8_t px[4] = {};
                const SDL_Rect one{at.x, at.y, 1, 1};
                ASSERT_EQ(SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, px, 4), 0);
                EXPECT_EQ(Color4B(px[0], px[1], px[2], px[3]), colour) << "at " << at.x << ", " << at.y;
            }
            SDL_Rect left{};
            SDL_RenderGetClipRect(renderer, &left);
            EXPECT_TRUE(SDL_RectEmpty(&left)) << "the renderer leaves no clip behind";
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
}

} // namespace
