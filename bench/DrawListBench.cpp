// What the scene graph costs on top of the draw list: visiting a tree of 500 sprites into the
// draw list, against appending the same 500 quads by hand from precomputed world transforms.
// Run both in one go: build/release/bench/DrawListBench

#include "engine/nodes/Sprite.h"
#include "engine/render/DrawList.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr int kGroups = 50;
constexpr int kSpritesPerGroup = 10;

// Each benchmark builds its own copy of this tree. The sprites vector holds plain pointers, which
// stay usable only while root keeps the groups and their children alive.
struct Fixture {
    RefPtr<Texture> texture;
    RefPtr<Node> root;
    std::vector<Sprite*> sprites;

    Fixture() {
        texture = Texture::createFromPixels(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255));
        root = Node::create();
        for (int g = 0; g < kGroups; ++g) {
            RefPtr<Node> group = Node::create();
            // The integer remainder and quotient lay the groups out ten to a row: group 23 lands
            // in column 3, row 2, at (210, 500).
            group->setPosition(static_cast<float>(g % 10) * 70.f, static_cast<float>(g / 10) * 250.f);
            group->setRotation(static_cast<float>(g) * 3.f);
            root->addChild(group);
            for (int i = 0; i < kSpritesPerGroup; ++i) {
                RefPtr<Sprite> sprite = Sprite::createWithTexture(texture);
                sprite->setPosition(static_cast<float>(i) * 6.f, static_cast<float>(i) * 20.f);
                sprite->setScale(0.5f + static_cast<float>(i) * 0.05f);
                // The opacity runs from 155 to 245 for i from 0 to 9; more than eleven sprites per
                // group would overflow the 8-bit value.
                sprite->setOpacity(static_cast<std::uint8_t>(155 + i * 10));
                group->addChild(sprite);
                sprites.push_back(sprite);
            }
        }
    }
};

void BM_VisitSpriteTree(benchmark::State& state) {
    Fixture f;
    DrawList list;
    for (auto _ : state) {
        // Without this the quads of every iteration would pile up, and the count checked after the
        // loop would be wrong.
        list.clear();
        f.root->visit(list, VisitState{});
        benchmark::DoNotOptimize(list.vertices().data());
    }
    // Two triangles per quad, so 2 * 50 * 10 = 1000, read from the last iteration's list.
    if (list.triangleCount() != 2u * kGroups * kSpritesPerGroup) {
        state.SkipWithError("the tree did not draw one quad per sprite");
    }
    state.SetLabel(std::to_string(list.triangleCount()) + " triangles");
}

void BM_HandBuiltQuads(benchmark::State& state) {
    Fixture f;
    struct Quad {
        AffineTransform toWorld;
        Size size;
        Color4B color;
    };
    std::vector<Quad> quads;
    for (Sprite* s : f.sprites) {
        // World transforms are computed here, before the timed loop, so that the loop pays only
        // for transforming four corners and appending each quad.
        quads.push_back(
            {s->getNodeToWorldTransform(), s->getContentSize(), Color4B(255, 255, 255, s->getOpacity())});
    }
    // Matched to the corners by index: the corner at local (0, 0) takes v = 1, so v falls as local
    // y rises.
    const Vec2 uvs[4] = {{0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}};
    DrawList list;
    for (auto _ : state) {
        list.clear();
        for (const Quad& q : quads) {
            const Vec2 corners[4] = {q.toWorld.apply(Vec2(0.f, 0.f)),
                                     q.toWorld.apply(Vec2(q.size.width, 0.f)),
                                     q.toWorld.apply(Vec2(q.size.width, q.size.height)),
                                     q.toWorld.apply(Vec2(0.f, q.size.height))};
            list.addQuad(f.texture.get(), corners, uvs, q.color);
        }
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.SetLabel(std::to_string(list.triangleCount()) + " triangles");
}

} // namespace

BENCHMARK(BM_VisitSpriteTree);
BENCHMARK(BM_HandBuiltQuads);
