#include "engine/backends/sdl/SdlDrawListRenderer.h"
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kSide = 16;

// A software renderer on a small surface, cleared black before each frame as the window does.
class SdlDrawListRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(m_surface, nullptr);
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        ASSERT_NE(m_renderer, nullptr);
        m_drawer = std::make_unique<SdlDrawListRenderer>(m_renderer);
    }
    void TearDown() override {
        m_drawer.reset();
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }

    std::vector<std::uint8_t> drawAndRead(const DrawList& list) {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        EXPECT_TRUE(m_drawer->render(list, Size(kSide, kSide)));
        std::vector<std::uint8_t> pixels(kSide * kSide * 4);
        EXPECT_EQ(SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kSide * 4), 0);
        return pixels;
    }

    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlDrawListRenderer> m_drawer;
};

TEST_F(SdlDrawListRendererTest, WarmUpDrawsEachBlendModeOnceFromTheSecondFrameAndChangesNoPixel) {
    // A list that leaves the warm-up's corner uncovered (a translucent square elsewhere), and an
    // empty one: the corner shows whatever the warm-up left there.
    DrawList partial;
    const Vec2 corners[4] = {Vec2(8.f, 0.f), Vec2(16.f, 0.f), Vec2(16.f, 8.f), Vec2(8.f, 8.f)};
    const Vec2 uvs[4] = {};
    partial.addQuad(nullptr, corners, uvs, Color4B(200, 100, 50, 128), BlendMode::Alpha);
    const DrawList empty;
    const DrawList* const lists[] = {&partial, &empty};

    for (const DrawList* list : lists) {
        m_drawer = std::make_unique<SdlDrawListRenderer>(m_renderer);
        const std::vector<std::uint8_t> expected = drawAndRead(*list);
        m_drawer = std::make_unique<SdlDrawListRenderer>(m_renderer);
        EXPECT_EQ(m_drawer->getColdDrawStates(), 0u) << "off by default";
        m_drawer->setWarmUp(true);
        const std::size_t states = m_drawer->getColdDrawStates();
        ASSERT_EQ(states, 3u) << "one per blend mode";
        EXPECT_EQ(drawAndRead(*list), expected);
        EXPECT_EQ(m_drawer->getColdDrawStates(), states) << "the first frame shown waits for nothing";
        for (std::size_t left = states; left > 0; --left) {
            EXPECT_EQ(drawAndRead(*list), expected) << left << " states to go";
            EXPECT_EQ(m_drawer->getColdDrawStates(), left - 1);
        }
        EXPECT_EQ(drawAndRead(*list), expected);
        EXPECT_EQ(m_drawer->getColdDrawStates(), 0u);
    }
}

} // namespace
