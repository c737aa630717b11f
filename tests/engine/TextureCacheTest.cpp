#include "engine/render/TextureCache.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using engine::Director;
using engine::Texture;
using engine::TextureCache;

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR); }
    void TearDown() override {
        Director::destroyInstance();
        TextureCache::destroyInstance();
        engine::FileUtils::destroyInstance();
    }
    // Frames until `done` (a worker thread hands its result over in one), within a few seconds.
    template <class Done> static bool stepUntil(Done done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Director::getInstance()->stepFrame();
        }
        return done();
    }
};

// Loading reads the size only; pixels come when first read, or from a background load, which
// decodes on its worker what is loaded already and hands the pixels over on the main thread.
TEST_F(TextureCacheTest, PicturesDecodeWhenReadOrInTheBackground) {
    TextureCache* cache = TextureCache::getInstance();
    const std::string first = "images/game/TUK_popup_bg_shop.png",
                      second = "images/game/TUK_gage_fever_green.png";
    Texture* loaded = cache->addImage(first);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->hasDecodedPixels());
    EXPECT_GT(loaded->getContentSize().width, 0.f);

    Texture* delivered = nullptr;
    bool called = false;
    cache->addImageAsync(first, [&](Texture* t) {
        delivered = t;
        called = true;
    });
    ASSERT_TRUE(stepUntil([&] { return called; }));
    EXPECT_EQ(delivered, loaded);
    EXPECT_TRUE(loaded->hasDecodedPixels());
    const std::vector<std::uint8_t> pixels = loaded->getPixels();
    loaded->releasePixels();
    EXPECT_EQ(loaded->getPixels(), pixels);

    Texture* fresh = nullptr;
    called = false;
    cache->addImageAsync(second, [&](Texture* t) {
        fresh = t;
        called = true;
    });
    ASSERT_TRUE(stepUntil([&] { return called; }));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(cache->getTextureForKey(second), fresh);
    EXPECT_TRUE(fresh->hasDecodedPixels());
}

// A background load can be taken at once (what comes next must find it), and without background
// decoding (a run that draws nothing) it only reads the file.
TEST_F(TextureCacheTest, BackgroundLoadsDeliverWhenAskedAndOnlyReadWithoutBackgroundDecoding) {
    TextureCache* cache = TextureCache::getInstance();
    const std::string picture = "images/game/TUK_popup_bg_shop.png";
    int calls = 0;
    cache->addImageAsync(picture, [&](Texture*) { ++calls; });
    cache->deliverBackgroundLoads();
    EXPECT_EQ(calls, 1);
    ASSERT_NE(cache->getTextureForKey(picture), nullptr);
    EXPECT_TRUE(cache->getTextureForKey(picture)->hasDecodedPixels());
    Director::getInstance()->stepFrame();
    EXPECT_EQ(calls, 1) << "delivered once";

    const std::string other = "images/game/TUK_gage_fever_green.png";
    TextureCache::setBackgroundDecoding(false);
    Texture* read = nullptr;
    cache->addImageAsync(other, [&](Texture* t) { read = t; });
    Director::getInstance()->stepFrame();
    TextureCache::setBackgroundDecoding(true);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(cache->getTextureForKey(other), read);
    EXPECT_FALSE(read->hasDecodedPixels());
    EXPECT_GT(read->getContentSize().width, 0.f);
}

} // namespace
