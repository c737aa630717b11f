#include "support/SoftwareCanvasTest.h"

#include "engine/backends/sdl/SdlDrawListRenderer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/TextureCache.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace engine;

namespace {

// Renders into a small software surface and reads its centre pixel.
class ScreenshotCacheTest : public SoftwareCanvasTest {
protected:
    ScreenshotCacheTest() : SoftwareCanvasTest(8) {}

    static RefPtr<Texture> solid(Color4B c) {
        std::vector<std::uint8_t> px;
        for (int i = 0; i < 64; ++i) {
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
        return Texture::createFromPixels(8, 8, std::move(px));
    }
    Color4B drawAndReadCentre(Node* node) {
        DrawList list;
        if (node) {
            node->visit(list, VisitState{});
        }
        drawCleared(list);
        std::uint8_t px[4] = {};
        const SDL_Rect centre{4, 4, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(m_renderer, &centre, SDL_PIXELFORMAT_RGBA32, px, 4), 0);
        return Color4B(px[0], px[1], px[2], px[3]);
    }
};

TEST_F(ScreenshotCacheTest, UploadsOncePerVersionAndDropsTexturesNoLongerUsed) {
    RefPtr<Texture> texture = solid(Color4B(200, 0, 0, 255));
    RefPtr<Sprite> sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(Vec2(0.f, 0.f));

    EXPECT_EQ(drawAndReadCentre(sprite), Color4B(200, 0, 0, 255));
    EXPECT_EQ(drawAndReadCentre(sprite), Color4B(200, 0, 0, 255));
    EXPECT_EQ(m_drawer->getUploadCount(), 1u);

    // New pixels (a new version) are sent again.
    texture->replacePixels(8, 8, solid(Color4B(0, 0, 200, 255))->getPixels());
    EXPECT_EQ(drawAndReadCentre(sprite), Color4B(0, 0, 200, 255));
    EXPECT_EQ(m_drawer->getUploadCount(), 2u);

    // The greyscale effect draws a grey copy, made once per version.
    RefPtr<Effect> grey = Effect::create(std::string(TUK_ASSETS_DIR) + "/shaders/example_GreyScale.fsh");
    ASSERT_TRUE(grey);
    sprite->setEffect(grey);
    const std::uint8_t luma = static_cast<std::uint8_t>((200u * 29u + 128u) >> 8);
    EXPECT_EQ(drawAndReadCentre(sprite), Color4B(luma, luma, luma, 255));
    EXPECT_EQ(drawAndReadCentre(sprite), Color4B(luma, luma, luma, 255));
    EXPECT_EQ(m_drawer->getUploadCount(), 3u);
    EXPECT_EQ(m_drawer->getUploadedTextureCount(), 1u);

    // Once nothing else holds the texture its upload goes, and so does the texture.
    sprite.reset();
    Texture* raw = texture.get();
    texture.reset();
    EXPECT_EQ(raw->getReferenceCount(), 1); // only the renderer's cache
    drawAndReadCentre(nullptr);
    EXPECT_EQ(m_drawer->getUploadedTextureCount(), 0u);
}

TEST_F(ScreenshotCacheTest, GreyscaleUsesLumaAndKeepsAlpha) {
    const std::vector<std::uint8_t> source = {255, 0, 0,   10, 0,   255, 0,   20,
                                              0,   0, 255, 30, 255, 255, 255, 255};
    const std::vector<std::uint8_t> grey = SdlDrawListRenderer::greyscalePixels(source);
    ASSERT_EQ(grey.size(), source.size());
    for (std::size_t i = 0; i < source.size(); i += 4) {
        const float luma = 0.299f * source[i] + 0.587f * source[i + 1] + 0.114f * source[i + 2];
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_NEAR(grey[i + c], luma, 1.f) << "pixel " << i / 4;
        }
        EXPECT_EQ(grey[i + 3], source[i + 3]) << "pixel " << i / 4;
    }
    EXPECT_EQ(grey[12], 255); // white stays white
}

} // namespace

// A picture read from a file gives up its decoded pixels once uploaded and decodes the same
// pixels again for whoever reads them later (the grey copy here); made pixels are kept.
TEST_F(ScreenshotCacheTest, PicturesFromFilesReleaseTheirPixelsOnceUploaded) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 0, 0, 255));
    const std::string path = ::testing::TempDir() + "tuk-release-" + std::to_string(::getpid()) + ".png";
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::remove(path.c_str());

    RefPtr<Texture> fromFile = Texture::createFromEncoded(bytes, "red.png");
    ASSERT_TRUE(fromFile);
    const std::vector<std::uint8_t> decoded = fromFile->getPixels();
    RefPtr<Sprite> sprite = Sprite::createWithTexture(fromFile);
    sprite->setAnchorPoint(Vec2(0.f, 0.f));
    EXPECT_EQ(drawAndReadCentre(sprite), Color4B(200, 0, 0, 255));
    EXPECT_FALSE(fromFile->hasDecodedPixels());
    EXPECT_EQ(fromFile->getContentSize(), Size(8.f, 8.f));

    RefPtr<Effect> grey = Effect::create(std::string(TUK_ASSETS_DIR) + "/shaders/example_GreyScale.fsh");
    ASSERT_TRUE(grey);
    sprite->setEffect(grey);
    const std::uint8_t luma = static_cast<std::uint8_t>((200u * 77u + 128u) >> 8); // red
    EXPECT_EQ(drawAndReadCentre(sprite), Color4B(luma, luma, luma, 255));
    EXPECT_EQ(fromFile->getPixels(), decoded);

    RefPtr<Texture> made = solid(Color4B(0, 200, 0, 255));
    RefPtr<Sprite> other = Sprite::createWithTexture(made);
    other->setAnchorPoint(Vec2(0.f, 0.f));
    EXPECT_EQ(drawAndReadCentre(other), Color4B(0, 200, 0, 255));
    EXPECT_TRUE(made->hasDecodedPixels());
}

// With upload-ahead on, a frame that uploads nothing sends a cached picture that was decoded
// ahead of its first draw and frees its pixels; the draw then uploads nothing. Without
// upload-ahead nothing is sent early.
TEST_F(ScreenshotCacheTest, UploadAheadSendsPicturesDecodedBeforeTheirFirstDraw) {
    FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
    TextureCache* cache = TextureCache::getInstance();
    Texture* picture = cache->addImage("images/game/TUK_gage_fever_green.png");
    ASSERT_NE(picture, nullptr);
    const std::vector<std::uint8_t> pixels = picture->getPixels(); // as a background decode leaves it

    drawAndReadCentre(nullptr);
    EXPECT_EQ(m_drawer->getUploadCount(), 0u);
    EXPECT_TRUE(picture->hasDecodedPixels());

    m_drawer->setUploadAhead(true);
    drawAndReadCentre(nullptr);
    EXPECT_EQ(m_drawer->getUploadCount(), 1u);
    EXPECT_FALSE(picture->hasDecodedPixels());
    drawAndReadCentre(nullptr);
    EXPECT_EQ(m_drawer->getUploadCount(), 1u); // nothing else is waiting

    RefPtr<Sprite> sprite = Sprite::createWithTexture(picture);
    drawAndReadCentre(sprite);
    EXPECT_EQ(m_drawer->getUploadCount(), 1u);
    EXPECT_EQ(picture->getPixels(), pixels);

    sprite.reset();
    m_drawer.reset();
    TextureCache::destroyInstance();
    FileUtils::destroyInstance();
}

// Text readied ahead of its first draw leaves its glyph page to upload-ahead: the page goes in
// a frame that sends nothing else, the label's draw sends nothing, and new glyphs send the page
// again the same way.
TEST_F(ScreenshotCacheTest, UploadAheadSendsGlyphPagesChangedByReadiedText) {
    FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
    RefPtr<Label> label = Label::create("AB", "fonts/Commodore.ttf", 6.f);
    ASSERT_NE(label, nullptr);
    m_drawer->setUploadAhead(true);
    label->prepareGlyphs();
    ASSERT_EQ(GlyphCache::getInstance()->getPageCount(), 1u);
    drawAndReadCentre(nullptr);
    EXPECT_EQ(m_drawer->getUploadCount(), 1u);
    drawAndReadCentre(label);
    EXPECT_EQ(m_drawer->getUploadCount(), 1u) << "the draw finds the page sent";

    label->setString("ABC");
    label->prepareGlyphs();
    drawAndReadCentre(nullptr);
    EXPECT_EQ(m_drawer->getUploadCount(), 2u);
    drawAndReadCentre(label);
    drawAndReadCentre(nullptr);
    EXPECT_EQ(m_drawer->getUploadCount(), 2u);

    label.reset();
    m_drawer.reset();
    FontCache::destroyInstance();
    FileUtils::destroyInstance();
}
