/*
 * Draws small draw lists through SdlDrawListRenderer onto in-memory software surfaces and judges
 * the result by the pixels read back. The fixture tests share the base class's m_renderer and
 * m_drawer, and drawAndRead takes them through clearing, drawing and reading. Two of them compare
 * one drawing with another byte for byte: warm-up on against warm-up off, and one list against the
 * same quads split in two. The blending test compares a pixel with worked-out colours. The clip
 * test stands apart, building its own surface and renderer because it needs a surface wider than
 * the design area.
 */
#include "support/SoftwareCanvasTest.h"

#include "engine/backends/sdl/SdlDrawListRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Serves as the surface's side in pixels and as the design size given to render(), so a design
// unit is a pixel and fractional corners below mean fractions of a pixel.
constexpr int kSide = 16;

// A software renderer on a small surface, cleared black before each frame as the window does.
class SdlDrawListRendererTest : public SoftwareCanvasTest {
protected:
    SdlDrawListRendererTest() : SoftwareCanvasTest(kSide) {}

    // Returns 16 * 16 * 4 = 1024 bytes, top row first, with the pixel at column x, row y starting
    // at (y * kSide + x) * 4. RGBA32 means the byte order r, g, b, a on any machine. A failed read
    // is reported with EXPECT because the ASSERT macros cannot be used in a function that returns
    // a value.
    std::vector<std::uint8_t> drawAndRead(const DrawList& list) {
        drawCleared(list);
        std::vector<std::uint8_t> pixels(kSide * kSide * 4);
        EXPECT_EQ(SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kSide * 4),
                  0);
        return pixels;
    }
};

// For both lists a renderer without warm-up gives the reference picture, then a new one with
// warm-up must repeat it in every frame while its count of cold states goes 3, 3, 2, 1, 0, 0.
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
        // A new renderer again, so that the count starts from its default and owes nothing to the
        // reference frame.
        m_drawer = std::make_unique<SdlDrawListRenderer>(m_renderer);
        EXPECT_EQ(m_drawer->getColdDrawStates(), 0u) << "off by default";
        m_drawer->setWarmUp(true);
        const std::size_t states = m_drawer->getColdDrawStates();
        ASSERT_EQ(states, 3u) << "one per blend mode";
        // The first frame must match and leave the count at 3; the warming starts with the second.
        EXPECT_EQ(drawAndRead(*list), expected);
        EXPECT_EQ(m_drawer->getColdDrawStates(), states) << "the first frame shown waits for nothing";
        // Three frames, one state in each: with left at 3 the count must drop to 2, and with left
        // at 1 to 0.
        for (std::size_t left = states; left > 0; --left) {
            EXPECT_EQ(drawAndRead(*list), expected) << left << " states to go";
            EXPECT_EQ(m_drawer->getColdDrawStates(), left - 1);
        }
        // One more frame once nothing is cold: the count is unsigned, so it has to stay at 0
        // rather than wrap round.
        EXPECT_EQ(drawAndRead(*list), expected);
        EXPECT_EQ(m_drawer->getColdDrawStates(), 0u);
    }
}

TEST_F(SdlDrawListRendererTest, CommandsThatCoverWhatLiesUnderThemLookTheSameWhateverTheyAreDrawnWith) {
    // Over a grey left half, a quad across the whole area: what shows on the grey is the blend.
    auto pictureOf = [](std::uint8_t alpha, bool oneClearPixel) {
        std::vector<std::uint8_t> px;
        for (int i = 0; i < 4; ++i) {
            // The clear pixel is the last of the four, away from the first texel that the test
            // samples. The expected colour is therefore that of the opaque picture, although the
            // picture as a whole is not opaque.
            px.insert(px.end(), {200, 40, 10, i == 3 && oneClearPixel ? std::uint8_t{0} : alpha});
        }
        return Texture::createFromPixels(2, 2, std::move(px));
    };
    const RefPtr<Texture> opaque = pictureOf(255, false);
    const RefPtr<Texture> holed = pictureOf(255, true);
    const RefPtr<Texture> translucent = pictureOf(128, false);
    struct Case {
        const char* name;
        const Texture* texture;
        std::uint8_t vertexAlpha;
        BlendMode blend;
        Color4B expected; // at a pixel of the picture's first texel, over the grey
    };
    // With alpha 128 the blend over grey 100 is about half and half: red 200 * 128/255 + 100 *
    // 127/255 = 150, green 70, blue 55. Added instead, red 200 + 100 stops at 255, while green and
    // blue reach 140 and 110.
    const Case cases[] = {
        {"opaque picture", opaque.get(), 255, BlendMode::Alpha, Color4B(200, 40, 10, 255)},
        {"opaque picture, translucent vertices", opaque.get(), 128, BlendMode::Alpha,
         Color4B(150, 70, 55, 255)},
        {"picture with a clear pixel", holed.get(), 255, BlendMode::Alpha, Color4B(200, 40, 10, 255)},
        {"translucent picture", translucent.get(), 255, BlendMode::Alpha, Color4B(150, 70, 55, 255)},
        {"opaque picture added", opaque.get(), 255, BlendMode::Additive, Color4B(255, 140, 110, 255)},
        {"solid colour", nullptr, 255, BlendMode::Alpha, Color4B(200, 40, 10, 255)},
        {"translucent solid colour", nullptr, 128, BlendMode::Alpha, Color4B(150, 70, 55, 255)},
    };
    for (const Case& c : cases) {
        DrawList list;
        const Vec2 left[4] = {Vec2(0.f, 0.f), Vec2(8.f, 0.f), Vec2(8.f, 16.f), Vec2(0.f, 16.f)};
        const Vec2 none[4] = {};
        list.addQuad(nullptr, left, none, Color4B(100, 100, 100, 255), BlendMode::Alpha);
        const Vec2 all[4] = {Vec2(0.f, 0.f), Vec2(16.f, 0.f), Vec2(16.f, 16.f), Vec2(0.f, 16.f)};
        const Vec2 uvs[4] = {Vec2(0.f, 1.f), Vec2(1.f, 1.f), Vec2(1.f, 0.f), Vec2(0.f, 0.f)};
        // White vertices leave the picture's own colour unchanged; without a picture the vertices
        // carry that same colour, so both kinds of case can share expected values.
        const Color4B colour =
            c.texture ? Color4B(255, 255, 255, c.vertexAlpha) : Color4B(200, 40, 10, c.vertexAlpha);
        list.addQuad(c.texture, all, uvs, colour, c.blend);
        const std::vector<std::uint8_t> pixels = drawAndRead(list);
        const std::uint8_t* p = pixels.data() + (2 * kSide + 2) * 4; // row 2, column 2: the grey half
        // Two steps of tolerance allow for different rounding in the blend.
        EXPECT_NEAR(p[0], c.expected.r, 2) << c.name;
        EXPECT_NEAR(p[1], c.expected.g, 2) << c.name;
        EXPECT_NEAR(p[2], c.expected.b, 2) << c.name;
    }
}

// Each list ends its picture under a command that replaces what lies under it (or seems to):
// drawn as one list, whose earlier commands the renderer may cut to what is not hidden, it
// must give the very pixels it gives drawn as two lists, the cover and what follows it second.
TEST_F(SdlDrawListRendererTest, PartsHiddenUnderALaterOpaqueBoxLeaveThePictureAsItWas) {
    auto picture = [](std::uint8_t alpha) {
        std::vector<std::uint8_t> px;
        // Four different colours, so that a cut which shifted the texture coordinates would show
        // as a changed picture.
        const std::uint8_t texels[4][3] = {{200, 40, 10}, {10, 200, 40}, {40, 10, 200}, {90, 90, 90}};
        for (const auto& t : texels) {
            px.insert(px.end(), {t[0], t[1], t[2], alpha});
        }
        return Texture::createFromPixels(2, 2, std::move(px));
    };
    const RefPtr<Texture> opaque = picture(255);
    const RefPtr<Texture> translucent = picture(140);
    struct Quad {
        const Texture* texture;
        Vec2 corners[4];
        Color4B colour;
        BlendMode blend = BlendMode::Alpha;
    };
    // Corners run from bottom left through bottom right and top right to top left, the order in
    // which the texture coordinates below are listed.
    auto box = [](float left, float bottom, float right, float top) {
        return std::vector<Vec2>{{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    };
    auto quad = [](const Texture* texture, std::vector<Vec2> c, Color4B colour, BlendMode blend = BlendMode::Alpha) {
        return Quad{texture, {c[0], c[1], c[2], c[3]}, colour, blend};
    };
    const Color4B white(255, 255, 255, 255);
    const Color4B glass(30, 160, 220, 120);
    struct Case {
        const char* name;
        std::vector<Quad> quads;
        // Quads before this index go in the first list. In the case with two boxes in one command
        // it is 1, not 2, so the translucent box stays together with the opaque one that follows
        // it.
        std::size_t cover; // the first quad of the second list
    };
    // The cases mix covers that hide something with near misses. The box half a pixel short starts
    // at x = 3.5 over a picture starting at 3, so a sliver of the picture stays uncovered beside
    // it. The turned box spans 1 to 15 both ways but fills only half of that square, so treating
    // its bounds as the cover would lose the picture in the corners.
    const std::vector<Case> cases = {
        {"a picture under an opaque strip at a fractional edge",
         {quad(translucent.get(), box(-3.f, -3.f, 19.f, 19.f), white), quad(nullptr, box(0.f, 0.f, 16.f, 16.f), glass),
          quad(opaque.get(), box(-1.f, -1.f, 17.f, 5.3f), white),
          quad(nullptr, box(2.f, 2.f, 14.f, 14.f), Color4B(250, 250, 0, 90))},
         2},
        {"pictures wholly under an opaque solid box",
         {quad(translucent.get(), box(4.2f, 4.2f, 9.7f, 9.7f), white),
          quad(opaque.get(), box(5.f, 5.f, 8.f, 8.f), white, BlendMode::Additive),
          quad(nullptr, box(3.5f, 3.5f, 10.5f, 10.5f), Color4B(20, 90, 60, 255))},
         2},
        {"a box of full alpha after a translucent one in the same command",
         {quad(translucent.get(), box(2.f, 1.f, 14.f, 15.f), white), quad(nullptr, box(0.f, 0.f, 16.f, 16.f), glass),
          quad(nullptr, box(1.5f, 6.5f, 14.5f, 12.5f), Color4B(250, 246, 236, 255))},
         1},
        {"a box as wide as the pictures, not as the screen",
         {quad(translucent.get(), box(3.f, 2.f, 13.f, 12.f), white),
          quad(opaque.get(), box(3.f, 7.5f, 13.f, 14.f), Color4B(255, 255, 255, 255), BlendMode::None)},
         1},
        {"a box half a pixel short hides no band",
         {quad(translucent.get(), box(3.f, 2.f, 13.f, 12.f), white),
          quad(opaque.get(), box(3.5f, 7.5f, 13.f, 14.f), white)},
         1},
        {"a translucent box hides nothing",
         {quad(translucent.get(), box(0.f, 0.f, 16.f, 16.f), white),
          quad(opaque.get(), box(0.f, 0.f, 16.f, 9.f), Color4B(255, 255, 255, 200))},
         1},
        {"a turned box hides nothing",
         {quad(translucent.get(), box(0.f, 0.f, 16.f, 16.f), white),
          Quad{opaque.get(), {{8.f, 1.f}, {15.f, 8.f}, {8.f, 15.f}, {1.f, 8.f}}, white}},
         1},
    };
    const Vec2 uvs[4] = {Vec2(0.f, 1.f), Vec2(1.f, 1.f), Vec2(1.f, 0.f), Vec2(0.f, 0.f)};
    // Takes the quads from `from` up to but not including `to`, in order, so the two parts joined
    // hold the same quads as the whole list.
    auto listOf = [&uvs](const std::vector<Quad>& quads, std::size_t from, std::size_t to) {
        DrawList list;
        for (std::size_t i = from; i < to; ++i) {
            list.addQuad(quads[i].texture, quads[i].corners, uvs, quads[i].colour, quads[i].blend);
        }
        return list;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawList before = listOf(c.quads, 0, c.cover);
        const DrawList after = listOf(c.quads, c.cover, c.quads.size());
        // The second list is rendered without clearing, on top of the first. Its pixels must be
        // read before drawAndRead, which clears and reuses the same surface.
        drawCleared(before);
        EXPECT_TRUE(m_drawer->render(after, Size(kSide, kSide)));
        std::vector<std::uint8_t> expected(kSide * kSide * 4);
        ASSERT_EQ(SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, expected.data(), kSide * 4), 0);
        // Exact equality, without the tolerance used for blending: cutting hidden parts must not
        // move an edge or a texture sample even slightly.
        EXPECT_EQ(drawAndRead(listOf(c.quads, 0, c.quads.size())), expected);
    }
}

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
TEST(SdlDrawListRendererClipTest, ClipsAreKeptAndDroppedCommandByCommandAndBarsStayClear) {
    // On the 16 wide surface the area keeps its scale of 1 and is centred, with (16 - 8) / 2 = 4
    // columns of bar on each side. Column 5 is then design x = 1, in the red half, and column 10
    // is x = 6, in the green one. On the 8 wide surface columns and design x agree.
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
            // The inner block ends the drawer's life before the SDL renderer it draws with is
            // destroyed.
            SdlDrawListRenderer drawer(renderer);
            DrawList list;
            list.pushClip(Rect(0.f, 0.f, 4.f, 8.f));
            addRect(list, -20.f, -20.f, 20.f, 20.f, kRed);
            list.popClip();
            addRect(list, 4.f, -20.f, 20.f, 20.f, kGreen);
            // The rectangles share texture and blend mode, so the clip is what must keep them
            // apart; merged into one command they could not have different clips.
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
            // SDL reports an empty rectangle when clipping is off. A clip left set would also
            // limit whatever is drawn next with this renderer.
            SDL_Rect left{};
            SDL_RenderGetClipRect(renderer, &left);
            EXPECT_TRUE(SDL_RectEmpty(&left)) << "the renderer leaves no clip behind";
        }
        // The renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
}

} // namespace
