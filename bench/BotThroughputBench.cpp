// Bot throughput: game seconds played per wall second by the bot, headless.
// - in process: one whole developer run per iteration (`tuk --headless --bot --dev-run` in this
//   process: updates only, no pictures), each with another seed; cold empties the picture,
//   skeleton and font caches before each run, warm keeps them from one run to the next (as the
//   simulator does) after one run that fills them;
// - per process: `tuk --headless --bot` started afresh for every run (launch, splash and title
//   included in the wall time; the game seconds counted are the run's own, from its summary).
//   Each process starts with empty engine caches; the system's file cache is warm after the first.
// Run: taskset -c 12 build/release/bench/BotThroughputBench
// Exits non-zero when a benchmark cannot run.

#include "BenchRun.h"

#include "app/dev/Bot.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonCache.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using bench::Run;

void emptyEngineCaches() {
    engine::TextureCache::destroyInstance();
    engine::SkeletonCache::destroyInstance();
    engine::FontCache::destroyInstance();
}

// Plays one whole run with the bot; the game seconds it took, or a negative value when it did
// not end.
double playOneRun(std::uint64_t seed, bool keepCaches) {
    Bot::Options bot;
    bot.seed = seed;
    Run run(bot, seed, keepCaches);
    engine::HeadlessOptions options;
    options.maxFrames = 60 * 60 * 60;
    engine::HeadlessRunner runner(run.app(), options);
    if (runner.run() != 0 || !run.app().getLastSummary()) {
        return -1.0;
    }
    return static_cast<double>(runner.getFramesRun()) / 60.0;
}

template <bool kWarm> void BM_BotRunInProcess(benchmark::State& state) {
    emptyEngineCaches();
    std::uint64_t seed = 1;
    if (kWarm && playOneRun(seed++, true) < 0.0) {
        state.SkipWithError("the bot run did not end");
        return;
    }
    double gameSeconds = 0.0;
    for (auto _ : state) {
        if (!kWarm) {
            emptyEngineCaches();
        }
        const double seconds = playOneRun(seed++, kWarm);
        if (seconds < 0.0) {
            state.SkipWithError("the bot run did not end");
            return;
        }
        gameSeconds += seconds;
    }
    emptyEngineCaches();
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_run"] = gameSeconds / static_cast<double>(state.iterations());
}

void BM_BotRunPerProcess(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tuk-bot-bench-" + std::to_string(::getpid()));
    std::uint64_t seed = 1;
    double gameSeconds = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec ") +
                                    TUK_EXECUTABLE + " --headless --bot --seed " + std::to_string(seed++) +
                                    " --data-dir " + data.string() + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            state.SkipWithError("cannot start tuk");
            return;
        }
        // The run's summary: "score S level L fever F draws D seconds T".
        double seconds = -1.0;
        char line[256];
        while (std::fgets(line, sizeof line, pipe)) {
            double t = 0.0;
            if (std::sscanf(line, "score %*d level %*d fever %*d draws %*d seconds %lf", &t) == 1) {
                seconds = t;
            }
        }
        if (pclose(pipe) != 0 || seconds < 0.0) {
            std::filesystem::remove_all(data);
            state.SkipWithError("tuk --headless --bot did not report a finished run");
            return;
        }
        gameSeconds += seconds;
    }
    std::filesystem::remove_all(data);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_run"] = gameSeconds / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_BotRunInProcess<false>)
    ->Name("BM_BotRunInProcess/cold")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();
BENCHMARK(BM_BotRunInProcess<true>)
    ->Name("BM_BotRunInProcess/warm")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();
BENCHMARK(BM_BotRunPerProcess)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
