// The play field's costs, on the shipped configuration and the game's art, headless:
// - one frame of the game view in fever mode with the dark cloud low (update and draw list),
//   idle and with a winning tap, against appending the same triangles to a draw list by hand;
// - heap allocations (the C allocator's blocks, operator new's among them; SDL_ttf, FreeType
//   and SDL surfaces included) per winning tap in steady state, over the tap's frame and the
//   six after it, and per frame without a tap.
// (Whole bot runs: BotThroughputBench.)
// Run: taskset -c 3 build/release/bench/GameViewBench
// (TUK_TRACE_ALLOCS=1 prints to stderr the call stack of every allocation of the 20th counted tap
// cycle; addr2line turns the offsets into lines.) Exits non-zero when a benchmark cannot run.

#include "AllocationCounter.h"
#include "BenchRun.h"

#include "engine/core/Director.h"
#include "rules/DarkCloud.h"
#include "rules/GameConfiguration.h"
#include "rules/GameManager.h"
#include "screen/GameView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

using bench::Run;
using engine::Director;

std::string describeFrame() {
    const DarkCloud* cloud = Run::view()->getDarkCloud();
    return std::to_string(Director::getInstance()->getDrawList().triangleCount()) + " triangles, cloud at " +
           std::to_string(static_cast<int>(cloud->getCloud()->getPositionY())) + " (lowest " +
           std::to_string(static_cast<int>(cloud->getBottom())) + ")";
}

// Taps per run of a tap benchmark. The configuration caps the score ("max_score", 99999 as
// shipped), and a tap at the cap changes no label: a run left to the library's own count on a
// quiet machine got there, and its taps stopped scoring.
constexpr int kTapsPerRun = 20000;

// False (the benchmark fails) when a run of taps would reach the score's cap.
bool roomForTaps(benchmark::State& state) {
    if (Run::game()->getConfig()->getMaxScore() - Run::game()->getScore() > kTapsPerRun) {
        return true;
    }
    state.SkipWithError("a run of taps would reach the configuration's score cap");
    return false;
}

void BM_GameViewFeverFrame(benchmark::State& state) {
    Run run;
    if (!run.enterLowCloudFever()) {
        state.SkipWithError("no fever run");
        return;
    }
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->stepFrame();
        benchmark::DoNotOptimize(director->getDrawList().vertices().data());
    }
    state.SetLabel(describeFrame());
}

// The busiest frame: a winning fever tap and the frame it lands in (update and draw list); the
// frames until the next tap run with the clock stopped.
void BM_GameViewFeverTapFrame(benchmark::State& state) {
    Run run;
    if (!run.enterLowCloudFever()) {
        state.SkipWithError("no fever run");
        return;
    }
    if (!roomForTaps(state)) {
        return;
    }
    Director* director = Director::getInstance();
    std::string missed;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool scored = Run::tapToScore(missed);
        director->stepFrame();
        benchmark::DoNotOptimize(director->getDrawList().vertices().data());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!scored) {
            state.SkipWithError(missed.c_str());
            break;
        }
        Run::lowerTheCloud();
        Run::stepFrames(bench::kFramesPerTap - 1);
    }
    state.SetLabel(describeFrame());
}

// The draw list of a fever frame, replayed: the same triangles, textures and modes appended by
// hand from arrays that are ready, without a scene graph.
void BM_HandBuiltFeverFrame(benchmark::State& state) {
    Run run;
    if (!run.enterLowCloudFever()) {
        state.SkipWithError("no fever run");
        return;
    }
    Director* director = Director::getInstance();
    director->stepFrame();
    const engine::DrawList& frame = director->getDrawList();
    struct Batch {
        engine::DrawCommand command;
        std::vector<engine::DrawVertex> vertices;
        std::vector<std::uint32_t> indices;
    };
    std::vector<Batch> batches;
    for (const engine::DrawCommand& c : frame.commands()) {
        Batch b{c, {}, {}};
        for (std::uint32_t i = 0; i < c.indexCount; ++i) {
            b.vertices.push_back(frame.vertices()[frame.indices()[c.firstIndex + i]]);
            b.indices.push_back(i);
        }
        batches.push_back(std::move(b));
    }
    engine::DrawList list;
    for (auto _ : state) {
        list.clear();
        for (const Batch& b : batches) {
            if (b.command.clipped) {
                list.pushClip(b.command.clip);
            }
            list.addTriangles(b.command.texture, b.vertices.data(), b.vertices.size(), b.indices.data(),
                              b.indices.size(), b.command.blend, b.command.effect);
            if (b.command.clipped) {
                list.popClip();
            }
        }
        benchmark::DoNotOptimize(list.vertices().data());
    }
    if (list.triangleCount() != frame.triangleCount()) {
        state.SkipWithError("the replay drew another number of triangles");
    }
    state.SetLabel(std::to_string(list.triangleCount()) + " triangles in " + std::to_string(batches.size()) +
                   " commands");
}

// The frames a tap is counted over: the one it lands in and the six after it.
constexpr int kFramesCountedPerTap = 7;

void BM_AllocationsPerWinningTap(benchmark::State& state) {
    Run run;
    if (!run.enterSteadyPlay()) {
        state.SkipWithError("no steady run");
        return;
    }
    if (!roomForTaps(state)) {
        return;
    }
    std::size_t taps = 0;
    bench::AllocationCount total;
    std::string missed;
    for (auto _ : state) {
        // The trace looks at the 20th tap, when buffers have reached their size.
        bench::startCountingAllocations(taps == 20);
        const bool scored = Run::tapToScore(missed);
        Run::stepFrames(kFramesCountedPerTap);
        const bench::AllocationCount counted = bench::stopCountingAllocations();
        if (!scored) {
            state.SkipWithError(missed.c_str());
            break;
        }
        total.blocks += counted.blocks;
        total.newCalls += counted.newCalls;
        ++taps;
    }
    if (taps == 0) {
        return;
    }
    state.counters["allocs_per_tap"] = static_cast<double>(total.blocks) / static_cast<double>(taps);
    state.counters["of_which_new"] = static_cast<double>(total.newCalls) / static_cast<double>(taps);
}

void BM_AllocationsPerIdleFrame(benchmark::State& state) {
    Run run;
    if (!run.enterSteadyPlay()) {
        state.SkipWithError("no steady run");
        return;
    }
    // The last tap's effects are over, the fever gauge's reset after its idle time included
    // (a player who stops tapping sees it once, not every frame).
    Director* director = Director::getInstance();
    const float settle = Run::game()->getLevelInfo().gageDuration + 1.f;
    Run::stepFrames(static_cast<int>(std::ceil(settle / director->getAnimationInterval())));
    std::size_t frames = 0;
    bench::AllocationCount total;
    for (auto _ : state) {
        bench::startCountingAllocations();
        director->stepFrame();
        const bench::AllocationCount counted = bench::stopCountingAllocations();
        total.blocks += counted.blocks;
        total.newCalls += counted.newCalls;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(total.blocks) / static_cast<double>(frames);
    state.counters["of_which_new"] = static_cast<double>(total.newCalls) / static_cast<double>(frames);
}

} // namespace

BENCHMARK(BM_GameViewFeverFrame);
BENCHMARK(BM_GameViewFeverTapFrame)->UseManualTime()->Iterations(kTapsPerRun);
BENCHMARK(BM_HandBuiltFeverFrame);
BENCHMARK(BM_AllocationsPerWinningTap)->Iterations(kTapsPerRun);
BENCHMARK(BM_AllocationsPerIdleFrame);
