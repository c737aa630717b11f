/*
 * Checks the geometry and colour that a ColorLayer writes into a DrawList when it is visited
 * directly, with no scene or frame loop. The tests share the Director singleton, whose design size
 * gives an unsized layer its extent. The fixture destroys it after each test, so a resolution set
 * in one cannot reach the next.
 */
#include "engine/nodes/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ColorLayerTest : public ::testing::Test {
protected:
    void TearDown() override { Director::destroyInstance(); }
};

TEST_F(ColorLayerTest, CoversTheDesignAreaInItsColour) {
    Director::getInstance()->setDesignResolutionSize(960.f, 1280.f);
    RefPtr<ColorLayer> backdrop = ColorLayer::create(Color4B(0, 0, 0, 191));
    EXPECT_EQ(backdrop->getContentSize(), Size(960.f, 1280.f));
    EXPECT_EQ(backdrop->getOpacity(), 191);

    DrawList list;
    backdrop->visit(list, VisitState{});
    // One quad: vertices 0 and 2 are its opposite corners, at the origin and at the full size.
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_EQ(list.vertices()[0].position, Vec2(0.f, 0.f));
    EXPECT_EQ(list.vertices()[2].position, Vec2(960.f, 1280.f));
    EXPECT_EQ(list.vertices()[0].color, Color4B(0, 0, 0, 191));
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].texture, nullptr);
}

TEST_F(ColorLayerTest, SizedLayerFollowsItsTransformAndFades) {
    RefPtr<ColorLayer> layer = ColorLayer::create(Color4B(10, 20, 30, 255), 100.f, 50.f);
    layer->setPosition(200.f, 300.f);
    layer->setOpacity(64); // a fade acts on the colour's alpha

    DrawList list;
    layer->visit(list, VisitState{});
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_EQ(list.vertices()[0].position, Vec2(200.f, 300.f));
    // The far corner is position plus size: (200 + 100, 300 + 50).
    EXPECT_EQ(list.vertices()[2].position, Vec2(300.f, 350.f));
    EXPECT_EQ(list.vertices()[0].color, Color4B(10, 20, 30, 64));

    // A fully faded layer adds nothing.
    list.clear();
    layer->setOpacity(0);
    layer->visit(list, VisitState{});
    EXPECT_TRUE(list.vertices().empty());
}

} // namespace
