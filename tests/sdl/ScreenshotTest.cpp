/*
 * Draws small scenes off screen and checks chosen pixels against the colours their positions
 * predict. Each test builds a node tree, visits it into a DrawList and gives that list to
 * SdlScreenshot, either through an object whose render must come before its pixels are read, or
 * through the static capture, which also writes a PNG. Sprite pictures are flat-coloured PNGs
 * written to a temporary directory, so the expected colours are known beforehand. Node positions
 * are in design units with y up, while picture rows count down from the top.
 */
#include "engine/backends/sdl/SdlScreenshot.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/ClippingRectNode.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonAnimation.h"

#include "support/TempDataDir.h"

#include <SDL_image.h>
#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace engine;

namespace {

// The background is neither black nor a shape's colour, so a probe that misses its shape or lands
// in a bar can't pass by chance.
const Color4B kBackground(0, 0, 80, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kWhite(255, 255, 255, 255);

class ScreenshotTest : public ::testing::Test {
protected:
    // Neither the director nor cached pictures carry over into the next test.
    void TearDown() override {
        Director::destroyInstance();
        TextureCache::destroyInstance();
    }

    // Writes a w x h PNG whose left half is `left` and right half `right`; returns its path.
    std::string writePng(const std::string& name, int w, int h, Color4B left, Color4B right) const {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        EXPECT_NE(surface, nullptr);
        // The right half takes what is left over, so an odd width is still filled completely: 5
        // splits into 2 and 3.
        const SDL_Rect halves[2] = {{0, 0, w / 2, h}, {w / 2, 0, w - w / 2, h}};
        SDL_FillRect(surface, &halves[0], SDL_MapRGBA(surface->format, left.r, left.g, left.b, left.a));
        SDL_FillRect(surface, &halves[1], SDL_MapRGBA(surface->format, right.r, right.g, right.b, right.a));
        const std::string path = (m_dir / name).string();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can't be used in a function
        // that returns a value.
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
        return path;
    }

    // Alpha isn't compared. The default tolerance of 1 leaves room for rounding in blending.
    static void expectColor(Color4B actual, Color4B expected, const char* where, int tolerance = 1) {
        EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
        EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
        EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
    }

    // Must stay declared before m_dir, which is initialised from its path: members are initialised
    // in declaration order.
    tuk_test::TempDataDir m_temp{"tuk-screenshot"};
    std::filesystem::path m_dir{m_temp.path()};
};

TEST_F(ScreenshotTest, FixedSceneDrawsWhereAndHowItShould) {
    const std::string red = writePng("red.png", 100, 100, kRed, kRed);
    const std::string green = writePng("green.png", 200, 40, kGreen, kGreen);
    const std::string redBlue = writePng("red_blue.png", 100, 50, kRed, kBlue);

    // Children are added back to front. The background has to come first, and the half-transparent
    // layer after the white one it darkens.
    RefPtr<Node> root = Node::create();
    root->addChild(ColorLayer::create(kBackground)); // the whole 720 x 1280 design area

    RefPtr<Sprite> plain = Sprite::create(red); // 50..150 x 1100..1200
    ASSERT_TRUE(plain);
    plain->setAnchorPoint(Vec2(0.f, 0.f));
    plain->setPosition(50.f, 1100.f);
    root->addChild(plain);

    RefPtr<ProgressBar> bar = ProgressBar::create(Sprite::create(green)); // 50..250 x 900..940
    // A midpoint at the left edge and a change rate along x only make the bar fill from left to
    // right. At 50 percent of 200 units it shows 50..150, so the probe at x 75 is green and the
    // one at 225 sees the background.
    bar->setMidpoint(Vec2(0.f, 0.5f));
    bar->setBarChangeRate(Vec2(1.f, 0.f));
    bar->setAnchorPoint(Vec2(0.f, 0.f));
    bar->setPosition(50.f, 900.f);
    bar->setPercentage(50.f);
    root->addChild(bar);

    RefPtr<Sprite> grey = Sprite::create(red); // 50..150 x 700..800
    grey->setAnchorPoint(Vec2(0.f, 0.f));
    grey->setPosition(50.f, 700.f);
    grey->setEffect(Effect::create(std::string(TUK_ASSETS_DIR) + "/shaders/example_GreyScale.fsh"));
    ASSERT_TRUE(grey->getEffect());
    root->addChild(grey);

    // A big white layer seen only through a 200 x 200 window at 400..600 x 600..800.
    RefPtr<ClippingRectNode> clip = ClippingRectNode::create(Rect(400.f, 600.f, 200.f, 200.f));
    // Covers 300..700 x 500..900, more than the window on every side. The probes at x 350 and y
    // 850 are therefore on the layer but outside the window, and show background only if the clip
    // works.
    RefPtr<ColorLayer> behindWindow = ColorLayer::create(kWhite, 400.f, 400.f);
    behindWindow->setPosition(300.f, 500.f);
    clip->addChild(behindWindow);
    root->addChild(clip);

    // Half-transparent black over white: a mid grey at 500..600 x 1100..1200.
    RefPtr<ColorLayer> white = ColorLayer::create(kWhite, 200.f, 100.f);
    white->setPosition(450.f, 1100.f);
    root->addChild(white);
    // Alpha 128 leaves 255 - 128 = 127 of the white below.
    RefPtr<ColorLayer> dim = ColorLayer::create(Color4B(0, 0, 0, 128), 100.f, 100.f);
    dim->setPosition(500.f, 1100.f);
    root->addChild(dim);

    RefPtr<Sprite> flipped = Sprite::create(redBlue); // 400..500 x 300..350, shown mirrored
    flipped->setAnchorPoint(Vec2(0.f, 0.f));
    flipped->setPosition(400.f, 300.f);
    // The file is red on the left and blue on the right, so mirrored it shows blue over 400..450
    // and red over 450..500.
    flipped->setFlippedX(true);
    root->addChild(flipped);

    DrawList list;
    root->visit(list, VisitState{});

    // A quarter of the design size: every shape edge falls on a pixel edge.
    SdlScreenshot shot(180, 320);
    ASSERT_TRUE(shot.isValid());
    ASSERT_TRUE(shot.render(list, Size(720.f, 1280.f)));
    ASSERT_EQ(shot.getPixels().size(), 180u * 320u * 4u);

    struct Probe {
        const char* what;
        Vec2 point;
        Color4B expected;
    };
    // The points keep well clear of shape edges, so a one-pixel rounding shift wouldn't change a
    // result. The grey value is the luma of pure red: (255 * 77 + 128) >> 8 = 77.
    const Probe probes[] = {
        {"sprite", {100.f, 1150.f}, kRed},
        {"beside the sprite", {200.f, 1150.f}, kBackground},
        {"bar, filled half", {75.f, 920.f}, kGreen},
        {"bar, empty half", {225.f, 920.f}, kBackground},
        {"greyscale sprite", {100.f, 750.f}, Color4B(77, 77, 77, 255)},
        {"inside the clip", {500.f, 700.f}, kWhite},
        {"clipped child, left of the window", {350.f, 700.f}, kBackground},
        {"clipped child, above the window", {500.f, 850.f}, kBackground},
        {"white layer", {470.f, 1150.f}, kWhite},
        {"half-transparent black over white", {550.f, 1150.f}, Color4B(127, 127, 127, 255)},
        {"mirrored sprite, left", {420.f, 325.f}, kBlue},
        {"mirrored sprite, right", {480.f, 325.f}, kRed},
    };
    for (const Probe& p : probes) {
        expectColor(shot.getPixelAtDesignPoint(p.point), p.expected, p.what);
    }
    // Design y runs up, pixel rows down: the sprite near the top sits in the top rows.
    expectColor(shot.getPixel(25, 320 - 1150 / 4), kRed, "sprite by pixel row");

    // The PNG holds the same pixels.
    const std::string png = (m_dir / "scene.png").string();
    ASSERT_TRUE(shot.savePng(png));
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader picks a format to suit the file, so the surface is converted to the byte order of
    // getPixels before the comparison.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 180);
    EXPECT_EQ(rgba->h, 320);
    // Rows of an SDL surface may be padded, so its row 100 is found by pitch. The screenshot's
    // rows are packed at 180 * 4 bytes, which puts the same row at byte 72000.
    const auto* row =
        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(rgba->pitch) * 100;
    const std::vector<std::uint8_t>& pixels = shot.getPixels();
    EXPECT_TRUE(std::equal(row, row + 180 * 4, pixels.begin() + 100 * 180 * 4));
    SDL_FreeSurface(rgba);
}

TEST_F(ScreenshotTest, CaptureFitsTheDesignAreaWithBarsAndWritesThePng) {
    // A wide design area on a square picture: scale 0.5 on both axes, so the area takes rows
    // 15 to 24 and black bars fill the rows above and below.
    RefPtr<Node> root = Node::create();
    RefPtr<ColorLayer> ground = ColorLayer::create(kBackground, 80.f, 20.f);
    root->addChild(ground);
    RefPtr<ColorLayer> layer = ColorLayer::create(kRed, 40.f, 10.f);
    layer->setPosition(20.f, 10.f);
    // Row = 25 - y / 2 here. The layer's y 10..20 becomes rows 15 to 19, and the clip's top at y
    // 15 falls at 17.5, in the middle of row 17. The probes use rows 16 and 19 to avoid that split
    // row.
    RefPtr<ClippingRectNode> clip = ClippingRectNode::create(Rect(0.f, 0.f, 40.f, 15.f));
    clip->addChild(layer);
    root->addChild(clip);
    // Something far outside the design area must not reach the bars.
    RefPtr<ColorLayer> outside = ColorLayer::create(kRed, 80.f, 40.f);
    // Its y 20..60 would map from row 15 up to row -5 and paint the whole upper bar red if drawing
    // weren't limited to the design area.
    outside->setPosition(0.f, 20.f);
    root->addChild(outside);
    DrawList list;
    root->visit(list, VisitState{});

    const std::string png = (m_dir / "capture.png").string();
    const std::vector<std::uint8_t> pixels = SdlScreenshot::capture(list, Size(80.f, 20.f), 40, 40, png);
    ASSERT_EQ(pixels.size(), 40u * 40u * 4u);
    EXPECT_TRUE(std::filesystem::exists(png));
    // Rows are packed, 40 pixels of four bytes each: the pixel at (15, 19) starts at (19 * 40 +
    // 15) * 4 = 3100.
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 40 + x) * 4;
        return Color4B(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
    };
    const Color4B black(0, 0, 0, 255);
    expectColor(at(20, 5), black, "bar above");
    expectColor(at(20, 14), black, "bar above, last row");
    expectColor(at(20, 25), black, "bar below, first row");
    expectColor(at(5, 35), black, "bar below");
    // The layer spans pixels x 10..29, rows 15..19; the clip keeps x below 20 and rows from 18 on.
    expectColor(at(15, 19), kRed, "inside layer and clip");
    expectColor(at(25, 19), kBackground, "layer right of the clip");
    expectColor(at(15, 16), kBackground, "layer above the clip");
    expectColor(at(2, 22), kBackground, "design area");

    // An unwritable path fails and says so.
    LogCapture log;
    EXPECT_TRUE(
        SdlScreenshot::capture(list, Size(80.f, 20.f), 40, 40, (m_dir / "no/such/dir.png").string()).empty());
    EXPECT_EQ(log.problemCount(), 1u);
}

} // namespace

namespace {

// Text with an outline, and a skeleton in its setup pose: both land where their boxes say.
TEST_F(ScreenshotTest, OutlinedLabelAndSkeletonPoseDrawInsideTheirBoxes) {
    RefPtr<Node> root = Node::create();
    root->addChild(ColorLayer::create(kBackground));

    RefPtr<Label> label =
        Label::create("HIT", std::string(TUK_SOURCE_DIR) + "/tests/engine/data/fonts/DejaVuSansMono.ttf", 96);
    ASSERT_TRUE(label);
    label->setTextColor(kWhite);
    label->enableOutline(kRed, 6);
    label->setAnchorPoint(Vec2(0.f, 0.f));
    label->setPosition(100.f, 1000.f);
    root->addChild(label);

    RefPtr<SkeletonAnimation> skeleton =
        SkeletonAnimation::create(std::string(TUK_SOURCE_DIR) + "/tests/engine/data/spine/tiny.json", 20.f);
    ASSERT_TRUE(skeleton && !skeleton->isEmpty());
    skeleton->setPosition(360.f, 400.f);
    // A zero step lets no animation time pass, so the skeleton is visited in the pose that the
    // setup box describes.
    skeleton->update(0.f);
    root->addChild(skeleton);

    DrawList list;
    root->visit(list, VisitState{});
    // As large as the design area, so one pixel is one design unit and boxes can be scanned
    // directly.
    SdlScreenshot shot(720, 1280);
    ASSERT_TRUE(shot.render(list, Size(720.f, 1280.f)));

    // Counts samples, not pixels: every second column and row is read, at pixel centres, so a box
    // of 100 x 60 yields 50 * 30 = 1500 samples. The limits further down are in these units.
    auto countIn = [&](const Rect& box, auto&& predicate) {
        int n = 0;
        for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); y += 2) {
            for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); x += 2) {
                n += predicate(shot.getPixelAtDesignPoint(Vec2(x + 0.5f, y + 0.5f))) ? 1 : 0;
            }
        }
        return n;
    };
    // Compares exactly, with no tolerance, so even a faint blended edge counts as drawn.
    auto isBackground = [](Color4B c) {
        return c.r == kBackground.r && c.g == kBackground.g && c.b == kBackground.b;
    };

    const Rect textBox = label->getBoundingBox();
    ASSERT_GT(textBox.size.width, 100.f);
    // Both limits leave out blended edge pixels, so each count holds nearly pure colour. The
    // background can't enter either one, as its red is 0.
    const int fill = countIn(textBox, [](Color4B c) { return c.r > 240 && c.g > 240 && c.b > 240; });
    const int outline = countIn(textBox, [](Color4B c) { return c.r > 240 && c.g < 20 && c.b < 20; });
    EXPECT_GT(fill, 100) << "the white fill of the glyphs";
    EXPECT_GT(outline, 100) << "the red outline around them";
    // The gap of 8 is wider than the outline of 6, so an outline hanging over the box wouldn't be
    // counted, but text drawn too high would.
    const Rect aboveText(textBox.getMinX(), textBox.getMaxY() + 8.f, textBox.size.width, 60.f);
    EXPECT_EQ(countIn(aboveText, [&](Color4B c) { return !isBackground(c); }), 0);

    // The setup box is in the node's space (the skeleton's scale included).
    Rect poseBox = skeleton->getSetupBounds();
    // The skeleton's parent is the unmoved root, so adding its position is enough to reach design
    // coordinates.
    poseBox.origin += skeleton->getPosition();
    ASSERT_GT(poseBox.size.width, 50.f);
    const int drawn = countIn(poseBox, [&](Color4B c) { return !isBackground(c); });
    // The predicate that accepts everything gives the number of samples in the box, so more than a
    // third of them must be drawn on. A pose needn't fill its box.
    EXPECT_GT(drawn, countIn(poseBox, [](Color4B) { return true; }) / 3) << "the pose covers its box";
    // A strip 80 wide to the right, past a gap of 8, must stay bare; a pose drawn too large or
    // shifted right would show up there.
    const Rect besidePose(poseBox.getMaxX() + 8.f, poseBox.getMinY(), 80.f, poseBox.size.height);
    EXPECT_EQ(countIn(besidePose, [&](Color4B c) { return !isBackground(c); }), 0);
}

} // namespace
