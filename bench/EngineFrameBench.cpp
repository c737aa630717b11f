// One frame of the engine core under a typical busy screen: update (timers and actions) and
// render into the draw list, for a tree of 500 drawing nodes of which 200 run endless
// move/rotate/fade loops, with 100 repeating timers.
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonClip.h"
#include "engine/spine/SkeletonData.h"
#include "engine/spine/SkeletonPose.h"

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

// A node that draws one solid quad over its content, like a sprite without a texture.
class QuadNode : public Node {
public:
    static RefPtr<QuadNode> create() { return createObject<QuadNode>(); }
    void draw(DrawList& list, const DrawState& state) override {
        const Size s = getContentSize();
        const Vec2 local[4] = {{0.f, 0.f}, {s.width, 0.f}, {s.width, s.height}, {0.f, s.height}};
        Vec2 corners[4];
        for (int i = 0; i < 4; ++i) {
            corners[i] = state.nodeToWorld.apply(local[i]);
        }
        static const Vec2 uvs[4] = {{0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}};
        list.addQuad(nullptr, corners, uvs, Color4B(state.color, state.opacity));
    }
};

RefPtr<Action> loopFor(int i) {
    const float d = 0.2f + 0.05f * static_cast<float>(i % 5);
    const Vec2 step(10.f + static_cast<float>(i % 7), 5.f);
    return RepeatForever::create(Sequence::create(MoveBy::create(d, step), RotateBy::create(d, 90.f),
                                                  FadeTo::create(d, 80), MoveBy::create(d, Vec2() - step),
                                                  FadeTo::create(d, 255)));
}

void BM_EngineFrame(benchmark::State& state) {
    Director* director = Director::getInstance();
    auto scene = Scene::create();
    director->runWithScene(scene);
    director->stepFrame();

    constexpr int kGroups = 20;
    constexpr int kPerGroup = 24; // 20 groups + 480 children = 500 nodes
    int child = 0, withAction = 0, timers = 0;
    long ticks = 0;
    for (int g = 0; g < kGroups; ++g) {
        auto group = QuadNode::create();
        group->setContentSize(Size(36.f, 64.f));
        group->setPosition(36.f * static_cast<float>(g), 640.f);
        group->setCascadeOpacityEnabled(g % 2 == 0);
        scene->addChild(group, g % 3);
        for (int c = 0; c < kPerGroup; ++c, ++child) {
            auto n = QuadNode::create();
            n->setContentSize(Size(20.f, 20.f));
            n->setAnchorPoint(Vec2(0.5f, 0.5f));
            n->setPosition(static_cast<float>(c % 4) * 9.f, static_cast<float>(c) * 24.f - 300.f);
            group->addChild(n, c % 5 - 2);
            if (child % 12 < 5) { // 200 of the 480
                n->runAction(loopFor(child));
                ++withAction;
            }
            if (child % 24 >= 19) { // 100 others, every frame, every 0.05 s or every 0.1 s
                n->schedule([&ticks](float) { ++ticks; }, 0.05f * static_cast<float>(timers % 3), "bench");
                ++timers;
            }
        }
    }
    if (withAction != 200 || timers != 100) {
        state.SkipWithError("the tree does not have the intended load");
    }

    for (auto _ : state) {
        director->stepFrame();
        benchmark::DoNotOptimize(director->getDrawList().vertices().data());
    }
    state.counters["triangles"] = static_cast<double>(director->getDrawList().triangleCount());
    state.counters["timer_calls_per_frame"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);

    scene.reset();
    Director::destroyInstance();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Building a running tree of N nodes, each with an action and a keyed timer, and removing it
// again: the cost per node should not grow with N.
void BM_TreeBuildAndTeardown(benchmark::State& state) {
    Director* director = Director::getInstance();
    auto scene = Scene::create();
    director->runWithScene(scene);
    director->stepFrame();
    const int nodes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto root = Node::create();
        scene->addChild(root);
        for (int i = 0; i < nodes; ++i) {
            auto n = Node::create();
            root->addChild(n);
            n->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
            n->schedule([](float) {}, 0.5f, "bench");
        }
        director->stepFrame();
        root->removeFromParent();
    }
    state.counters["ns_per_node"] =
        benchmark::Counter(static_cast<double>(nodes),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    scene.reset();
    Director::destroyInstance();
}
BENCHMARK(BM_TreeBuildAndTeardown)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// Posing every skeleton the game ships: each animation applied at a frame's time and the world
// transforms computed, as a shown skeleton does every frame. Per pose.
void BM_SkeletonPoses(benchmark::State& state) {
    FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
    std::vector<RefPtr<SkeletonData>> skeletons;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TUK_ASSETS_DIR) + "/anims")) {
        if (entry.path().extension() == ".json") {
            const std::string json = "anims/" + entry.path().filename().string();
            if (auto data = SkeletonData::createFromFile(json, json.substr(0, json.size() - 5) + ".atlas")) {
                skeletons.push_back(data);
            }
        }
    }
    if (skeletons.empty()) {
        state.SkipWithError("no skeleton loaded from " TUK_ASSETS_DIR "/anims");
        return;
    }
    std::vector<SkeletonPose> poses;
    for (const auto& data : skeletons) {
        poses.emplace_back(data.get());
    }
    std::int64_t posed = 0;
    float time = 0.f;
    for (auto _ : state) {
        time += 1.f / 60.f;
        for (SkeletonPose& pose : poses) {
            for (const SkeletonClip& clip : pose.getData()->getAnimations()) {
                pose.setToSetupPose();
                clip.apply(pose, std::fmod(time, std::max(clip.getDuration(), 1e-3f)));
                pose.updateWorldTransforms();
                ++posed;
            }
        }
        benchmark::DoNotOptimize(poses.front().getBones().data());
    }
    state.SetItemsProcessed(posed);
    skeletons.clear();
    Director::destroyInstance();
    TextureCache::destroyInstance();
}
BENCHMARK(BM_SkeletonPoses)->Unit(benchmark::kMicrosecond);

} // namespace
