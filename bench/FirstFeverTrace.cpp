// The frame times of a run up to and through its first fever mode, as a window plays it: the
// real developer run (shipped configuration, the game's art, the warm-up at launch) with the bot
// pressing the buttons, drawn by SdlDrawListRenderer into a real window's renderer and heard
// through SDL_mixer. Each frame is one fixed 1/60 s update, the draw list, its submission and
// the present (no vsync, nothing waits for the display); the main thread's CPU time of every
// frame is taken. Prints the first frame, the worst frame after it (and where it fell: before,
// at the start of or during the fever), the frame on which the fever started, and the 99th
// percentile. Exits non-zero when it cannot run or when no fever mode came.
//
// Needs a display and a sound driver: run it under Xvfb, e.g.
//   Xvfb :98 -screen 0 1280x1024x24 &
//   DISPLAY=:98 SDL_AUDIODRIVER=dummy build/release/bench/FirstFeverTrace
// Optional argument: the bot's seed (default 5). TUK_TRACE_SLOW=1 also lists each slow frame.
#include "ThreadClock.h"

#include "app/AppDelegate.h"
#include "app/SceneManager.h"
#include "app/dev/Bot.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/backends/sdl/SdlDrawListRenderer.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaCalls.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "host/AssetKey.h"
#include "host/DesktopHost.h"
#include "rules/GameManager.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kWindowWidth = 450;
constexpr int kWindowHeight = 800;
// Frames of fever mode traced after it starts.
constexpr int kFeverFrames = 180;
// A run that has not reached fever mode by then never will with this bot.
constexpr int kMaxFrames = 60 * 120;
constexpr double kSlowFrameMs = 5.0;

double wallMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int fail(const std::string& why) {
    std::fprintf(stderr, "FirstFeverTrace: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 5;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return fail(std::string("no video: ") + SDL_GetError());
    }
    SDL_Window* window =
        SDL_CreateWindow("TUK first fever trace", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         kWindowWidth, kWindowHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        return fail(std::string("no window or renderer: ") + SDL_GetError());
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);

    const std::filesystem::path data = std::filesystem::temp_directory_path() / "tuk-first-fever-trace";
    std::filesystem::remove_all(data);
    FileUtils* files = FileUtils::getInstance();
    files->setAssetsRoot(TUK_ASSETS_DIR);
    files->setSearchPaths({TUK_PROTECTED_ASSETS_DIR});
    (void)files->createDirectory(data.string());
    files->setWritablePath(data.string());
    Random::getInstance()->seed(seed);
    // The desktop's stand-ins for the Java side, as the window has them: protected text, and
    // the ads facade's polls find their methods.
    if (!host::DesktopHost::start()) {
        return fail("the desktop host did not start");
    }
    // An early return still joins the host's thread; the normal way stops it sooner, before
    // the director goes (stopping twice does nothing).
    struct HostStop {
        ~HostStop() { host::DesktopHost::stop(); }
    } hostStop;
    auto device = std::make_unique<SdlAudioDevice>();
    std::string audioError;
    if (!device->open(audioError)) {
        return fail("no sound device (set SDL_AUDIODRIVER=dummy): " + audioError);
    }
    AudioEngine::getInstance()->setDevice(std::move(device));

    int exitCode = 0;
    {
        auto drawer = std::make_unique<SdlDrawListRenderer>(renderer);
        drawer->setUploadAhead(true); // as the window's loop draws
        AppDelegate::Launch launch;
        launch.start = AppDelegate::Launch::Start::DevRun;
        launch.assetKey = host::assetKey();
        Bot::Options bot;
        bot.seed = seed;
        bot.missRate = 0.f;
        bot.drawRate = 0.02f;
        launch.bot = bot;
        launch.singleRun = true;
        AppDelegate app(launch);
        Director* director = Director::getInstance();
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        director->setFrameSize(Size(static_cast<float>(pw), static_cast<float>(ph)));

        const double launchStart = bench::threadMilliseconds();
        if (!app.applicationDidFinishLaunching()) {
            return fail("the developer run did not start");
        }
        const double launchMs = bench::threadMilliseconds() - launchStart;

        std::vector<double> cpu;
        // TUK_TRACE_SLOW=1 lists every frame above kSlowFrameMs as it happens.
        const bool listSlow = std::getenv("TUK_TRACE_SLOW") != nullptr;
        double worstWall = 0.0;
        int feverFrame = -1;
        for (int frame = 0; frame < kMaxFrames && !director->isEndRequested(); ++frame) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            const double wall0 = wallMs();
            const double cpu0 = bench::threadMilliseconds();
            director->update(director->getAnimationInterval());
            director->render();
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            (void)drawer->render(director->getDrawList(), director->getDesignSize());
            SDL_RenderPresent(renderer);
            cpu.push_back(bench::threadMilliseconds() - cpu0);
            if (listSlow && cpu.back() > kSlowFrameMs) {
                std::printf("  frame %d: %.2f ms CPU\n", frame, cpu.back());
            }
            if (frame > 0) {
                worstWall = std::max(worstWall, wallMs() - wall0);
            }
            if (feverFrame < 0 && GameManager::getInstance()->getGameMode() == FEVER) {
                feverFrame = frame;
            }
            if (feverFrame >= 0 && frame >= feverFrame + kFeverFrames) {
                break;
            }
        }
        if (feverFrame < 0) {
            exitCode = fail("the run ended or ran out of time before its first fever mode");
        } else {
            const auto worst = std::max_element(cpu.begin() + 1, cpu.end());
            const int worstFrame = static_cast<int>(worst - cpu.begin());
            std::vector<double> sorted(cpu.begin() + 1, cpu.end());
            std::sort(sorted.begin(), sorted.end());
            const double p99 = sorted[sorted.size() * 99 / 100];
            double feverWorst = 0.0;
            for (int i = feverFrame; i < static_cast<int>(cpu.size()) && i < feverFrame + 5; ++i) {
                feverWorst = std::max(feverWorst, cpu[static_cast<std::size_t>(i)]);
            }
            const char* where = worstFrame < feverFrame       ? "before the fever"
                                : worstFrame < feverFrame + 5 ? "at the fever's start"
                                                              : "during the fever";
            std::printf("renderer %s, %zu frames, fever from frame %d (seed %llu)\n", info.name, cpu.size(),
                        feverFrame, static_cast<unsigned long long>(seed));
            std::printf("launch (warm-up included): %.2f ms CPU\n", launchMs);
            std::printf("first frame: %.2f ms CPU\n", cpu.front());
            std::printf(
                "worst frame after the first: %.2f ms CPU at frame %d (%s); worst wall time %.2f ms\n",
                *worst, worstFrame, where, worstWall);
            std::printf("fever start (its first 5 frames): %.2f ms CPU at worst\n", feverWorst);
            std::printf("99th percentile: %.2f ms CPU\n", p99);
        }
        drawer.reset();
        host::DesktopHost::stop(); // joins the host's thread before the director goes
        Director::destroyInstance();
    }
    AudioEngine::destroyInstance();
    Settings::destroyInstance();
    JavaCalls::clear();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return exitCode;
}
