#pragma once
// A fixture for tests that look at drawn pixels: a square software SDL surface, its renderer and
// the draw list renderer over it. Each draw clears to black first, as the window does.

#include "engine/backends/sdl/SdlDrawListRenderer.h"
#include "engine/render/DrawList.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

class SoftwareCanvasTest : public ::testing::Test {
protected:
    explicit SoftwareCanvasTest(int side) : m_side(side) {}

    void SetUp() override {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, m_side, m_side, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(m_surface, nullptr);
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        ASSERT_NE(m_renderer, nullptr);
        m_drawer = std::make_unique<engine::SdlDrawListRenderer>(m_renderer);
    }
    void TearDown() override {
        m_drawer.reset();
        if (m_renderer) {
            SDL_DestroyRenderer(m_renderer);
        }
        if (m_surface) {
            SDL_FreeSurface(m_surface);
        }
    }

    // Clears to black and draws `list` laid out on a design area the canvas's size.
    void drawCleared(const engine::DrawList& list) {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        EXPECT_TRUE(m_drawer->render(list, engine::Size(static_cast<float>(m_side), static_cast<float>(m_side))));
    }

    const int m_side;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<engine::SdlDrawListRenderer> m_drawer;
};
