#include "engine/nodes/ClippingRectNode.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/render/DrawList.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.getMinX(), expected.getMinX(), 1e-3f);
    EXPECT_NEAR(actual.getMinY(), expected.getMinY(), 1e-3f);
    EXPECT_NEAR(actual.getMaxX(), expected.getMaxX(), 1e-3f);
    EXPECT_NEAR(actual.getMaxY(), expected.getMaxY(), 1e-3f);
}

RefPtr<ColorLayer> block(float x, float y) {
    RefPtr<ColorLayer> layer = ColorLayer::create(Color4B(255, 255, 255, 255), 10.f, 10.f);
    layer->setPosition(x, y);
    return layer;
}

TEST(ClippingTest, StencilAnchorPlacesTheClipAndOnlyChildrenAreClipped) {
    // A window-sized clipping node centred on the screen, so its local coordinates are screen
    // coordinates; the stencil is placed relative to the screen centre with its centre anchor.
    RefPtr<Node> stencil = Node::create();
    stencil->setContentSize(Size(436.f, 610.f));
    stencil->setAnchorPoint(Vec2(0.5f, 0.5f));
    stencil->setPosition(360.f, 640.f - 25.f);
    RefPtr<ClippingRectNode> clip = ClippingRectNode::create(stencil);
    clip->setContentSize(Size(720.f, 1280.f));
    clip->setAnchorPoint(Vec2(0.5f, 0.5f));
    clip->setPosition(360.f, 640.f);
    clip->addChild(block(100.f, 100.f));

    RefPtr<Node> root = Node::create();
    root->addChild(clip);
    root->addChild(block(0.f, 0.f)); // a sibling after the clip is drawn unclipped

    DrawList list;
    root->visit(list, VisitState{});
    ASSERT_EQ(list.commands().size(), 2u);
    const DrawCommand& inside = list.commands()[0];
    ASSERT_TRUE(inside.clipped);
    // 280 above and 330 below the centre, 218 to each side.
    expectRectNear(inside.clip, Rect(142.f, 310.f, 436.f, 610.f));
    EXPECT_FALSE(list.commands()[1].clipped);
    expectRectNear(clip->getClippingRegion(), Rect(142.f, 310.f, 436.f, 610.f));
}

TEST(ClippingTest, NestedClipsIntersectAndRotationUsesTheWorldBounds) {
    RefPtr<ClippingRectNode> outer = ClippingRectNode::create(Rect(0.f, 0.f, 100.f, 100.f));
    outer->setPosition(50.f, 50.f);
    RefPtr<ClippingRectNode> inner = ClippingRectNode::create(Rect(60.f, -20.f, 100.f, 50.f));
    outer->addChild(inner);
    inner->addChild(block(0.f, 0.f));

    DrawList list;
    outer->visit(list, VisitState{});
    ASSERT_EQ(list.commands().size(), 1u);
    ASSERT_TRUE(list.commands()[0].clipped);
    // Outer: 50..150 x 50..150. Inner: 110..210 x 30..80. Overlap: 110..150 x 50..80.
    expectRectNear(list.commands()[0].clip, Rect(110.f, 50.f, 40.f, 30.f));

    // Turned 45 degrees, a 100 x 100 square clips to its world bounding box.
    RefPtr<ClippingRectNode> turned = ClippingRectNode::create(Rect(-50.f, -50.f, 100.f, 100.f));
    turned->setPosition(200.f, 200.f);
    turned->setRotation(45.f);
    turned->addChild(block(0.f, 0.f));
    list.clear();
    turned->visit(list, VisitState{});
    ASSERT_EQ(list.commands().size(), 1u);
    const float half = 50.f * std::sqrt(2.f);
    expectRectNear(list.commands()[0].clip, Rect(200.f - half, 200.f - half, 2.f * half, 2.f * half));

    // Switched off, or without a region, nothing is clipped.
    turned->setClippingEnabled(false);
    list.clear();
    turned->visit(list, VisitState{});
    EXPECT_FALSE(list.commands()[0].clipped);
    RefPtr<ClippingRectNode> plain = ClippingRectNode::create();
    plain->addChild(block(0.f, 0.f));
    list.clear();
    plain->visit(list, VisitState{});
    EXPECT_FALSE(list.commands()[0].clipped);
}

} // namespace
