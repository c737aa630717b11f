// The play field's costs, on the shipped configuration and the game's art, headless:
// - one frame of the game view in fever mode with the dark cloud low (update and draw list),
//   against appending the same triangles to a draw list by hand;
// - heap allocations per winning tap in steady state (a counting allocator): in the tap itself
//   and in the frames until the next one, next to those of a frame without a tap;
// - whole bot runs: game seconds simulated per wall second, on one core.
// Run: build/release/bench/GameViewBench (TUK_TRACE_TAP_ALLOCS=1 prints to stderr the call stack
// of every allocation in the 20th counted tap, =frames in the frames after it; addr2line turns the
// offsets into lines)

#include "app/dev/DevAppDelegate.h"
#include "app/dev/DevRunScene.h"
#include "app/SceneManager.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaCalls.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "host/AssetKey.h"
#include "host/Security.h"
#include "rules/DarkCloud.h"
#include "rules/GameManager.h"
#include "rules/TUKBlockLayer.h"
#include "rules/TUKRule.h"
#include "rules/TimeBar.h"
#include "app/dev/Bot.h"
#include "screen/GameView.h"
#include "screen/TUKButtonLayer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <execinfo.h>
#include <filesystem>
#include <new>
#include <unistd.h>

// --- Counting allocator ---------------------------------------------------------------------
// The replacements below pair malloc with free; GCC, inlining them into this file's own
// containers, takes the pair for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_allocations{0};
std::atomic<bool> g_tracing{false};
} // namespace

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        if (g_tracing.exchange(false)) {
            void* frames[24];
            const int n = backtrace(frames, 24);
            backtrace_symbols_fd(frames, n, 2);
            static const char sep[] = "----\n";
            (void)!write(2, sep, sizeof sep - 1);
            g_tracing = true;
        }
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using engine::Director;

// The program's developer run, launched headless on a 720 x 1280 window.
class Run {
public:
    explicit Run(std::optional<Bot::Options> bot = {}, std::uint64_t seed = 7) {
        namespace fs = std::filesystem;
        m_dir = fs::temp_directory_path() / ("tuk-bench-" + std::to_string(seed));
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetsRoot(TUK_ASSETS_DIR);
        files->setSearchPaths({TUK_PROTECTED_ASSETS_DIR});
        files->setWritablePath(m_dir.string());
        engine::Random::getInstance()->seed(seed);
        (void)host::registerSecurity();
        DevLaunch launch;
        launch.assetKey = host::assetKey();
        launch.bot = bot;
        launch.singleRun = bot.has_value();
        m_app = std::make_unique<DevAppDelegate>(launch);
    }
    ~Run() {
        Director::destroyInstance();
        m_app.reset();
        engine::Settings::destroyInstance();
        engine::JavaCalls::clear();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    bool launch() {
        Director::getInstance()->setFrameSize(engine::Size(720.f, 1280.f));
        if (!m_app->applicationDidFinishLaunching()) {
            return false;
        }
        Director::getInstance()->stepFrame();
        return SceneManager::getGameView() != nullptr;
    }
    DevAppDelegate& app() { return *m_app; }

    static GameView* view() { return SceneManager::getGameView(); }
    static GameManager* game() { return GameManager::getInstance(); }
    // The button that beats the lowest block, on whichever set is shown.
    static TUKButton* winningButton() {
        const auto& buttons = view()->getButtonLayer()->getButtons();
        const TUKType block = view()->getBlockLayer()->getFirstBlock()->getType();
        const TUKType sign = TUKRule::getWinningType(block);
        if (sign == ROCK_N_ROLL) {
            return buttons[3].get();
        }
        for (const auto& b : buttons) {
            if (b->getType() == sign) {
                return b.get();
            }
        }
        return nullptr;
    }
    // The clock never runs out and the numbers stop changing the run's shape: the level's
    // drain is 0 from now on.
    static void holdTheClock() {
        LevelInfo level = game()->getLevelInfo();
        level.decreasePointPerSec = 0.f;
        std::vector<LevelInfo> levels = game()->getConfig()->getLevelInfos();
        for (LevelInfo& row : levels) {
            row.decreasePointPerSec = 0.f;
        }
        game()->getConfig()->setLevelInfos(levels);
        game()->setLevelInfo(level);
    }

private:
    std::filesystem::path m_dir;
    std::unique_ptr<DevAppDelegate> m_app;
};

// A run in fever mode that lasts, with the gauge at 5 % so that the dark cloud hangs low.
bool enterLowCloudFever(Run& run) {
    if (!run.launch()) {
        return false;
    }
    FeverInfo fever = Run::game()->getConfig()->getFeverInfo();
    fever.duration = 1e6f;
    Run::game()->getConfig()->setFeverInfo(fever);
    Bot::press(Run::winningButton()); // starts the clock
    Run::holdTheClock();
    Run::game()->onFeverMode();
    TimeBar* gauge = Run::view()->getTimeBar();
    gauge->setTimePoint(0.05f * Run::game()->getConfig()->getTimeInfo().maxPoint, true);
    for (int i = 0; i < 120; ++i) {
        Director::getInstance()->stepFrame();
    }
    return Run::game()->getGameMode() == FEVER && !Run::game()->isPreGameOver();
}

void BM_GameViewFeverFrame(benchmark::State& state) {
    Run run;
    if (!enterLowCloudFever(run)) {
        state.SkipWithError("no fever run");
        return;
    }
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->stepFrame();
        benchmark::DoNotOptimize(director->getDrawList().vertices().data());
    }
    const DarkCloud* cloud = Run::view()->getDarkCloud();
    state.SetLabel(std::to_string(director->getDrawList().triangleCount()) + " triangles, cloud at " +
                   std::to_string(static_cast<int>(cloud->getCloud()->getPositionY())) + " (lowest " +
                   std::to_string(static_cast<int>(cloud->getBottom())) + ")");
}

// The draw list of that frame, replayed: the same triangles, textures and modes appended by
// hand from arrays that are ready, without a scene graph.
void BM_HandBuiltFeverFrame(benchmark::State& state) {
    Run run;
    if (!enterLowCloudFever(run)) {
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

// A quick player: ten taps a second.
constexpr int kFramesPerTap = 6;

void stepFrames(int n) {
    for (int i = 0; i < n; ++i) {
        Director::getInstance()->stepFrame();
    }
}

// Steady state: the highest level reached, no fever (its gauge never fills), the clock held.
bool enterSteadyPlay(Run& run) {
    if (!run.launch()) {
        return false;
    }
    FeverInfo fever = Run::game()->getConfig()->getFeverInfo();
    fever.maxPoint = 1e9f;
    Run::game()->getConfig()->setFeverInfo(fever);
    const int past = Run::game()->getConfig()->getMaxLevelInfo().beginRange + 50;
    Bot::press(Run::winningButton());
    Run::holdTheClock();
    while (Run::game()->getScore() < past) {
        Bot::press(Run::winningButton());
        stepFrames(kFramesPerTap);
    }
    return !Run::game()->isPreGameOver();
}

void BM_AllocationsPerWinningTap(benchmark::State& state) {
    Run run;
    if (!enterSteadyPlay(run)) {
        state.SkipWithError("no steady run");
        return;
    }
    std::size_t taps = 0;
    std::size_t inTaps = 0;
    std::size_t inFrames = 0;
    for (auto _ : state) {
        TUKButton* button = Run::winningButton();
        g_allocations = 0;
        // The trace looks at the 20th tap, when buffers have reached their size.
        static const char* trace = std::getenv("TUK_TRACE_TAP_ALLOCS");
        const bool traceThis = trace && taps == 20;
        const bool traceFrames = traceThis && std::string(trace) == "frames";
        g_tracing = traceThis && !traceFrames;
        g_counting = true;
        Bot::press(button);
        g_counting = false;
        g_tracing = false;
        inTaps += g_allocations;
        g_allocations = 0;
        g_tracing = traceFrames;
        g_counting = true;
        stepFrames(kFramesPerTap);
        g_counting = false;
        g_tracing = false;
        inFrames += g_allocations;
        ++taps;
    }
    if (Run::game()->isPreGameOver()) {
        state.SkipWithError("the run was lost");
    }
    state.counters["allocs_in_tap"] = static_cast<double>(inTaps) / static_cast<double>(taps);
    // The frames until the next tap: the knock-off clone, the fall, the punch, the label.
    state.counters["allocs_in_6_frames_after"] = static_cast<double>(inFrames) / static_cast<double>(taps);
}

void BM_AllocationsPerIdleFrame(benchmark::State& state) {
    Run run;
    if (!enterSteadyPlay(run)) {
        state.SkipWithError("no steady run");
        return;
    }
    Director* director = Director::getInstance();
    for (int i = 0; i < 60; ++i) {
        director->stepFrame(); // the last tap's effects are over
    }
    std::size_t frames = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        g_allocations = 0;
        g_counting = true;
        director->stepFrame();
        g_counting = false;
        allocations += g_allocations;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

// One whole bot run per iteration, as `tuk --headless --bot` plays it (updates only, no
// pictures), each with another seed.
void BM_HeadlessBotRun(benchmark::State& state) {
    double gameSeconds = 0.0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        Bot::Options bot;
        bot.seed = seed;
        Run run(bot, seed++);
        engine::HeadlessOptions options;
        options.maxFrames = 60 * 60 * 60;
        engine::HeadlessRunner runner(run.app(), options);
        if (runner.run() != 0 || !run.app().getLastSummary()) {
            state.SkipWithError("the bot run did not end");
            return;
        }
        gameSeconds += static_cast<double>(runner.getFramesRun()) / 60.0;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_run"] = gameSeconds / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_GameViewFeverFrame);
BENCHMARK(BM_HandBuiltFeverFrame);
BENCHMARK(BM_AllocationsPerWinningTap);
BENCHMARK(BM_AllocationsPerIdleFrame);
BENCHMARK(BM_HeadlessBotRun)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
