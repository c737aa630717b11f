// The fever frames of SdlRendererBench without a display, with the caches the way a window
// leaves them: between two frames a software GL rasteriser sharing the core goes through
// megabytes of pixels and its own code, so each frame starts with next to none of the game's
// code and data in any cache level. Here a pass over a buffer larger than the last-level
// cache (TUK_EVICT_MB, 64 MB by default) stands in for it, with the clock stopped: with 64 MB
// the parts come out as in the window (with 8 MB, about L2 to L3, they are a fifth of that). Figures are the main thread's CPU
// time per frame (the mean as the time, medians as counters), part by part: the tap's handling,
// the update and the draw list (the tree's visit); the submission to SDL is SdlRendererBench's. Meant to be profiled:
//   taskset -c 14 perf record -g build/release/bench/ColdFrameBench --benchmark_filter=Tap
// Exits non-zero when it cannot run (no fever run, a tap that did not score).
#include "BenchRun.h"
#include "ThreadClock.h"

#include "engine/core/Director.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using bench::Run;
using engine::Director;

constexpr std::size_t kDefaultEvictMegabytes = 64;
constexpr int kTapsPerRun = 400;
constexpr int kIdleFramesPerRun = 1000;


// Reads and writes every cache line of a buffer larger than L2, as a rasteriser's pass would.
class Evictor {
public:
    Evictor() {
        std::size_t megabytes = kDefaultEvictMegabytes;
        if (const char* env = std::getenv("TUK_EVICT_MB")) {
            megabytes = static_cast<std::size_t>(std::strtoul(env, nullptr, 10));
        }
        m_buffer.assign(megabytes << 20, 1);
    }
    void pass() {
        constexpr std::size_t kLine = 64;
        for (std::size_t i = 0; i < m_buffer.size(); i += kLine) {
            m_buffer[i] = static_cast<std::uint8_t>(m_buffer[i] + 1);
        }
        benchmark::DoNotOptimize(m_buffer.data());
        benchmark::ClobberMemory();
    }

private:
    std::vector<std::uint8_t> m_buffer;
};

// Each frame's parts; the figures are their medians, as the machine's memory is shared and a
// mean takes in every moment another process had the memory bus.
struct Segments {
    std::vector<double> tap;
    std::vector<double> update;
    std::vector<double> drawList;
    std::vector<double> total;
};

double medianMicros(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0) * 1e6;
}

// One game frame, cold: (a winning tap,) Director::stepFrame's two halves. False when the tap did
// not score.
bool coldFrame(Evictor& evictor, bool tap, Segments& segments, double& total, std::string& why) {
    evictor.pass();
    Director* director = Director::getInstance();
    const double start = bench::threadSeconds();
    if (tap && !Run::tapToScore(why)) {
        return false;
    }
    const double tapped = bench::threadSeconds();
    director->update(director->getAnimationInterval());
    const double updated = bench::threadSeconds();
    director->render();
    const double end = bench::threadSeconds();
    benchmark::DoNotOptimize(director->getDrawList().vertices().data());
    segments.tap.push_back(tapped - start);
    segments.update.push_back(updated - tapped);
    segments.drawList.push_back(end - updated);
    segments.total.push_back(end - start);
    total = end - start;
    return true;
}

void report(benchmark::State& state, const Segments& segments, bool tap) {
    if (tap) {
        state.counters["tap_us"] = medianMicros(segments.tap);
    }
    state.counters["update_us"] = medianMicros(segments.update);
    state.counters["list_us"] = medianMicros(segments.drawList);
    state.counters["median_us"] = medianMicros(segments.total);
}

// A fever frame, cold; with kTap a winning tap and the frame it lands in, and the frames until
// the next tap run cold too, untimed.
template <bool kTap> void BM_ColdFeverFrame(benchmark::State& state) {
    Run run;
    if (!run.enterLowCloudFever()) {
        state.SkipWithError("the developer run did not reach a lasting fever");
        return;
    }
    Evictor evictor;
    Segments segments;
    Segments untimed;
    std::string why;
    for (auto _ : state) {
        double seconds = 0.0;
        if (!coldFrame(evictor, kTap, segments, seconds, why)) {
            state.SkipWithError(why.c_str());
            break;
        }
        state.SetIterationTime(seconds);
        if (kTap) {
            Run::lowerTheCloud();
        }
        for (int i = 1; kTap && i < bench::kFramesPerTap; ++i) {
            double ignored = 0.0;
            (void)coldFrame(evictor, false, untimed, ignored, why);
        }
    }
    report(state, segments, kTap);
}

} // namespace

BENCHMARK(BM_ColdFeverFrame<false>)->Name("BM_ColdFeverIdleFrame")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kIdleFramesPerRun);
BENCHMARK(BM_ColdFeverFrame<true>)->Name("BM_ColdFeverTapFrame")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kTapsPerRun);
