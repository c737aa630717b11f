#include "engine/ui/ImageView.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/NineSlice.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

RefPtr<Texture> solidTexture(int w, int h) {
    return Texture::createFromPixels(w, h,
                                     std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255));
}

TEST(NineSliceTest, CornersKeepTheirSizeAndShrinkOnlyWhenTheBoxIsTooSmall) {
    struct Case {
        Size box;
        std::vector<float> columns; // widths left to right
        std::vector<float> rows;    // heights bottom to top
    };
    // A 30 x 30 picture with 10-point caps on the left and bottom and 5-point caps on the right
    // and top.
    const Size picture(30, 30);
    const Rect centre(10, 10, 15, 15);
    const Case cases[] = {
        {Size(100, 60), {10, 85, 5}, {10, 45, 5}}, // stretched: caps as they are
        {Size(30, 30), {10, 15, 5}, {10, 15, 5}},  // the picture's own size
        {Size(15, 30), {10, 5}, {10, 15, 5}},      // exactly the caps: no middle column
        {Size(6, 30), {4, 2}, {10, 15, 5}},        // narrower than the caps: they shrink 2:1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.width << "x" << c.box.height);
        const auto patches = NineSlice::slice(picture, centre, c.box);
        ASSERT_EQ(patches.size(), c.columns.size() * c.rows.size());
        std::size_t i = 0;
        float y = 0;
        for (float h : c.rows) {
            float x = 0;
            for (float w : c.columns) {
                EXPECT_EQ(patches[i].target, Rect(x, y, w, h)) << "patch " << i;
                x += w;
                ++i;
            }
            y += h;
        }
        // Whatever the box, the corner pieces come from the picture's corners.
        EXPECT_EQ(patches.front().source, Rect(0, 0, 10, 10));
        EXPECT_EQ(patches.back().source, Rect(25, 25, 5, 5));
    }
}

class ImageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setAssetsRoot(TUK_TEST_DATA_DIR);
        m_scene = Scene::create();
        Director::getInstance()->runWithScene(m_scene.get());
        Director::getInstance()->stepFrame();
    }
    void TearDown() override {
        m_scene.reset();
        Director::destroyInstance();
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
    }
    const DrawList& draw() {
        Director::getInstance()->stepFrame();
        return Director::getInstance()->getDrawList();
    }

    RefPtr<Scene> m_scene;
};

TEST_F(ImageViewTest, NineSliceViewDrawsNineQuadsWithFixedCorners) {
    RefPtr<Texture> texture = solidTexture(30, 30);
    RefPtr<ImageView> view = ImageView::create(texture.get());
    EXPECT_EQ(view->getContentSize(), Size(30, 30));
    EXPECT_EQ(view->getCapInsets(), Rect(10, 10, 10, 10)); // the middle third by default
    view->setScale9Enabled(true);
    view->setContentSize(Size(100, 60));
    view->setPosition(200, 300);
    m_scene->addChild(view.get());

    const DrawList& list = draw();
    ASSERT_EQ(list.vertices().size(), 9u * 4u);
    const auto& v = list.vertices();
    // Bottom-left corner quad: 10 x 10 at the view's origin, the picture's bottom-left third.
    EXPECT_EQ(v[0].position, Vec2(200, 300));
    EXPECT_EQ(v[2].position, Vec2(210, 310));
    EXPECT_NEAR(v[0].uv.x, 0.f, 1e-6);
    EXPECT_NEAR(v[0].uv.y, 1.f, 1e-6); // texture rows run top to bottom
    EXPECT_NEAR(v[2].uv.x, 1.f / 3.f, 1e-6);
    EXPECT_NEAR(v[2].uv.y, 2.f / 3.f, 1e-6);
    // Top-right corner quad: still 10 x 10, at the far corner.
    EXPECT_EQ(v[32].position, Vec2(290, 350));
    EXPECT_EQ(v[34].position, Vec2(300, 360));

    view->setScale9Enabled(false);
    const DrawList& simple = draw();
    ASSERT_EQ(simple.vertices().size(), 4u);
    EXPECT_EQ(simple.vertices()[2].position, Vec2(300, 360));
    EXPECT_NEAR(simple.vertices()[2].uv.x, 1.f, 1e-6);
    EXPECT_NEAR(simple.vertices()[2].uv.y, 0.f, 1e-6);
}

TEST_F(ImageViewTest, ColourAndOpacityTintTheQuads) {
    RefPtr<Texture> texture = solidTexture(4, 4);
    RefPtr<ImageView> view = ImageView::create(texture.get());
    view->setColor(Color3B(10, 20, 30));
    view->setOpacity(40);
    m_scene->addChild(view.get());
    const DrawList& list = draw();
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_EQ(list.vertices()[0].color, Color4B(10, 20, 30, 40));
    EXPECT_EQ(list.commands()[0].texture, texture.get());
}

TEST_F(ImageViewTest, SizeFollowsThePictureUntilSetAndMissingFilesLeaveItEmpty) {
    RefPtr<ImageView> view = ImageView::create("ui/face_normal.png");
    ASSERT_TRUE(view);
    ASSERT_NE(view->getTexture(), nullptr);
    EXPECT_EQ(view->getContentSize(), Size(40, 20));
    view->loadImage("ui/face_pressed.png");
    EXPECT_EQ(view->getContentSize(), Size(48, 24));
    view->setContentSize(Size(10, 10));
    view->loadImage("ui/face_normal.png");
    EXPECT_EQ(view->getContentSize(), Size(10, 10)); // a set size stays

    LogCapture log;
    RefPtr<ImageView> missing = ImageView::create("ui/no_such_picture.png");
    ASSERT_TRUE(missing); // the view exists, showing nothing
    EXPECT_EQ(missing->getTexture(), nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    EXPECT_EQ(log.problemCount(), 1u);
    EXPECT_TRUE(log.contains("ui/no_such_picture.png"));
    m_scene->addChild(missing.get());
    EXPECT_EQ(draw().vertices().size(), 0u);
}

} // namespace
