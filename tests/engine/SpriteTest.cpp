/*
 * Checks how a Sprite takes its size from a picture and turns it into four vertices, and how the
 * picture can be replaced at once or from a background load. Drawing is tested without a window:
 * visiting a node fills a DrawList, whose vertices and commands are then read back. Background
 * loads finish only while the Director is stepped, so those tests step it until the callback has
 * run. File names are relative to the assets root, which the fixture points at the test data.
 */
#include "engine/nodes/Sprite.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace engine;

namespace {

class SpriteTest : public ::testing::Test {
protected:
    // The assets root belongs to the one shared FileUtils, so the old value is kept here and put
    // back in TearDown; otherwise tests that run later would look for their files in this folder.
    void SetUp() override {
        m_oldRoot = FileUtils::getInstance()->getAssetsRoot();
        FileUtils::getInstance()->setAssetsRoot(TUK_TEST_DATA_DIR);
    }
    void TearDown() override {
        Director::destroyInstance();
        TextureCache::destroyInstance();
        FileUtils::getInstance()->setAssetsRoot(m_oldRoot);
    }

    static RefPtr<Texture> blankTexture(int w, int h, float pixelScale = 1.f) {
        // Four bytes per pixel, all 255, give opaque white. The cast comes first so that the whole
        // product is worked out in size_t.
        return Texture::createFromPixels(
            w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255), pixelScale, "blank");
    }
    // The one quad a lone sprite draws.
    static std::vector<DrawVertex> drawnQuad(Node* node) {
        // A default VisitState adds no placement from a parent, so positions come out relative to
        // the origin. The vertices are returned by value and outlive the local list.
        DrawList list;
        node->visit(list, VisitState{});
        return list.vertices();
    }

    std::string m_oldRoot;
};

void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

TEST_F(SpriteTest, ContentSizeComesFromTheImageFile) {
    RefPtr<Sprite> sprite = Sprite::create("images/sprite_40x20.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(40.f, 20.f));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The same file gives the same cached texture.
    RefPtr<Sprite> again = Sprite::create("images/sprite_40x20.png");
    EXPECT_EQ(again->getTexture(), sprite->getTexture());

    LogCapture log;
    EXPECT_FALSE(Sprite::create("images/missing.png"));
    EXPECT_EQ(log.problemCount(), 1u);
    EXPECT_TRUE(log.contains("images/missing.png"));
}

TEST_F(SpriteTest, ChangingThePictureKeepsPlacementAndTakesTheNewSize) {
    RefPtr<Sprite> sprite = Sprite::create("images/sprite_40x20.png");
    // Not the default centre anchor, so a reset during the change of picture would show.
    sprite->setAnchorPoint(Vec2(0.f, 1.f));
    sprite->setPosition(100.f, 200.f);
    ASSERT_TRUE(sprite->setTexture("images/frame_b.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(12.f, 6.f));
    EXPECT_EQ(sprite->getPosition(), Vec2(100.f, 200.f));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.f, 1.f));

    // A file that does not load leaves the picture as it was.
    Texture* before = sprite->getTexture();
    LogCapture log;
    EXPECT_FALSE(sprite->setTexture("images/missing.png"));
    EXPECT_EQ(sprite->getTexture(), before);

    // A texture rasterised at twice its point size counts in points.
    sprite->setTexture(blankTexture(64, 32, 2.f));
    // 64 x 32 pixels at a scale of 2 are 32 x 16 points.
    EXPECT_EQ(sprite->getContentSize(), Size(32.f, 16.f));
    // The cast picks the texture overload, as setTexture also takes a file name.
    sprite->setTexture(static_cast<Texture*>(nullptr));
    EXPECT_EQ(sprite->getContentSize(), Size());
    EXPECT_TRUE(drawnQuad(sprite).empty());
}

TEST_F(SpriteTest, DrawsItsBoxWithColourOpacityAndBlend) {
    RefPtr<Node> parent = Node::create();
    parent->setPosition(10.f, 20.f);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    RefPtr<Sprite> sprite = Sprite::createWithTexture(blankTexture(40, 20));
    sprite->setPosition(50.f, 50.f); // centre anchor: the box spans 30..70 x 40..60
    sprite->setColor(Color3B(255, 0, 128));
    sprite->setBlendMode(BlendMode::Additive);
    parent->addChild(sprite);

    DrawList list;
    parent->visit(list, VisitState{});
    ASSERT_EQ(list.vertices().size(), 4u);
    const auto& v = list.vertices();
    // The parent's (10, 20) is added to the sprite's box: 30..70 becomes 40..80, and 40..60
    // becomes 60..80. Vertices 0 and 2 are opposite corners, so together they fix the rectangle.
    expectNear(v[0].position, {40.f, 60.f}, "bottom-left");
    expectNear(v[2].position, {80.f, 80.f}, "top-right");
    // The sprite's own full opacity is scaled by the parent's 128 because the parent cascades;
    // red, green and blue stay the sprite's own.
    EXPECT_EQ(v[0].color, Color4B(255, 0, 128, 128));
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].blend, BlendMode::Additive);
    EXPECT_EQ(list.commands()[0].texture, sprite->getTexture());
}

TEST_F(SpriteTest, FlipsSwapTextureCoordinates) {
    struct Case {
        bool flipX, flipY;
        Vec2 bottomLeftUv, topRightUv;
    };
    const Case cases[] = {
        {false, false, {0.f, 1.f}, {1.f, 0.f}},
        {true, false, {1.f, 1.f}, {0.f, 0.f}},
        {false, true, {0.f, 0.f}, {1.f, 1.f}},
        {true, true, {1.f, 0.f}, {0.f, 1.f}},
    };
    // One sprite goes through all the cases, so the setters must also undo a flip: the third case
    // turns flipX off again.
    RefPtr<Sprite> sprite = Sprite::createWithTexture(blankTexture(8, 8));
    for (const Case& c : cases) {
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        const auto v = drawnQuad(sprite);
        ASSERT_EQ(v.size(), 4u);
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        expectNear(v[0].uv, c.bottomLeftUv, "bottom-left uv");
        expectNear(v[2].uv, c.topRightUv, "top-right uv");
        // Flipping changes the picture, not the geometry.
        expectNear(v[0].position, {-4.f, -4.f}, "bottom-left corner");
    }
}

TEST_F(SpriteTest, AtlasRegionsMapToTheirPartOfThePage) {
    RefPtr<Texture> page = blankTexture(64, 32);
    // Upright region: 10 x 6 pixels at (8, 4) from the page's top-left.
    TextureRegion upright{page, Rect(8.f, 4.f, 10.f, 6.f), false};
    // The same picture stored turned counter-clockwise occupies 6 x 10 pixels at (40, 2).
    TextureRegion turned{page, Rect(40.f, 2.f, 10.f, 6.f), true};

    struct Case {
        const char* name;
        TextureRegion region;
        Vec2 uvs[4]; // bottom-left, bottom-right, top-right, top-left of the shown picture
    };
    // Values are page pixels over page size, v growing downwards. The upright region covers x
    // 8..18 and y 4..10. The turned one swaps its sides and covers x 40..46 and y 2..12, with the
    // picture's bottom-left at the area's bottom-right, (46, 12).
    const Case cases[] = {
        {"upright",
         upright,
         {{8 / 64.f, 10 / 32.f}, {18 / 64.f, 10 / 32.f}, {18 / 64.f, 4 / 32.f}, {8 / 64.f, 4 / 32.f}}},
        // The picture's top edge lies along the stored area's left side (x = 40), its right
        // edge along the stored top (y = 2).
        {"turned",
         turned,
         {{46 / 64.f, 12 / 32.f}, {46 / 64.f, 2 / 32.f}, {40 / 64.f, 2 / 32.f}, {40 / 64.f, 12 / 32.f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Sprite> sprite = Sprite::createWithRegion(c.region);
        // Both regions report the size of the picture as shown, so a turned one is not 6 x 10.
        EXPECT_EQ(sprite->getContentSize(), Size(10.f, 6.f));
        const auto v = drawnQuad(sprite);
        ASSERT_EQ(v.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            expectNear(v[static_cast<std::size_t>(i)].uv, c.uvs[i], "corner uv");
        }
    }
}

TEST_F(SpriteTest, BackgroundLoadSetsThePictureOnTheMainThread) {
    RefPtr<Sprite> sprite = Sprite::create();
    sprite->setPosition(5.f, 5.f);
    int calls = 0;
    bool loaded = false;
    // The callback writes to locals by reference, so the test has to wait for it before they go
    // out of scope.
    sprite->setTextureAsync("images/frame_c.png", [&](bool ok) {
        ++calls;
        loaded = ok;
    });
    EXPECT_EQ(sprite->getTexture(), nullptr); // nothing before the completion runs
    auto* director = Director::getInstance();
    // Stops at the first callback, or gives up after 2000 steps. The sleep gives the loading
    // thread time, and makes the limit at least two seconds.
    for (int i = 0; i < 2000 && calls == 0; ++i) {
        director->stepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(sprite->getContentSize(), Size(10.f, 10.f));
    EXPECT_EQ(sprite->getPosition(), Vec2(5.f, 5.f));

    // A picture set while a load is under way wins over the late load.
    calls = 0;
    sprite->setTextureAsync("images/frame_a.png", [&](bool) { ++calls; });
    // Replaces the picture before any step has been made, so the load's completion can't have run
    // yet.
    sprite->setTexture(blankTexture(3, 3));
    for (int i = 0; i < 2000 && calls == 0; ++i) {
        director->stepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The callback still comes for a load whose picture is no longer wanted, so callers can rely
    // on being told.
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(sprite->getContentSize(), Size(3.f, 3.f));

    // A missing file reports failure and changes nothing.
    LogCapture log;
    calls = 0;
    // Starts as true so that the false checked below can only have come from the callback.
    loaded = true;
    sprite->setTextureAsync("images/missing.png", [&](bool ok) {
        ++calls;
        loaded = ok;
    });
    for (int i = 0; i < 2000 && calls == 0; ++i) {
        director->stepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(calls, 1);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(sprite->getContentSize(), Size(3.f, 3.f));
    EXPECT_EQ(log.problemCount(), 1u);
}

} // namespace
