// The desktop entry of TUK: reads the command line, prepares files and the random generator,
// and runs the application in a window or headless.

#include "app/AppDelegate.h"
#include "app/AssetLocation.h"
#include "app/LaunchOptions.h"
#include "app/SceneManager.h"
#include "app/SplashScene.h"
#include "app/replay/ReplaySession.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/backends/sdl/SdlApplication.h"
#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/backends/sdl/SdlScreenshot.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "framework/Md5.h"
#include "framework/ZFSecurity.h"
#include "host/AssetKey.h"
#include "host/DesktopHost.h"
#include "player/PatchManager.h"
#include "rules/GameManager.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

bool hasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen")) {
        return false;
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(x11 && *x11) && !(wayland && *wayland)) {
        return false;
    }
    // A display named but not reachable (a stale DISPLAY) counts as none; so does SDL falling
    // back to a driver without a window on screen.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    const std::string used = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (used == "x11" || used == "wayland") {
        return true;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

// A folder under the system's temporary folder, removed with everything in it at the end.
struct TemporaryFolder {
    std::string path;
    bool create() {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "tuk-replay-XXXXXX").string();
        if (error || !mkdtemp(pattern.data())) {
            return false;
        }
        path = pattern;
        return true;
    }
    ~TemporaryFolder() {
        if (!path.empty()) {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    }
};

// A bot's run ends by itself; this only stops one that would go on for more than an hour.
constexpr std::int64_t kBotRunFrameLimit = 60 * 60 * 60;
// A playback's window, as a share of the recorded design area.
constexpr float kReplayWindowScale = 0.6f;

// The md5 of the shipped game configuration's plain text, which a replay is recorded against.
std::string configurationDigest() {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(PatchManager::kConfigFile);
    return zanfir::md5Hex(zanfir::ZFSecurity::decryptAES256(text, host::assetKey()));
}

// Prints the steady-clock microseconds of the first presented frame of the splash and of the
// title screen (its fade-in counts), then ends the program. Called after every frame is shown
// (headless: drawn into the draw list).
std::function<void()> startupLogger() {
    return [splashShown = false, titleShown = false]() mutable {
        const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count();
        const SceneType kind = SceneManager::getInstance()->getSceneType();
        // What the presented frame drew: the splash itself, or the title (or the fade into it).
        const engine::Scene* drawn = engine::Director::getInstance()->getRunningScene();
        const bool splashDrawn = drawn && dynamic_cast<const SplashScene*>(drawn);
        if (!splashShown && kind == SceneType::SPLASH && splashDrawn) {
            splashShown = true;
            std::printf("startup splash %lld\n", static_cast<long long>(now));
        } else if (!titleShown && kind == SceneType::MAIN && drawn && !splashDrawn) {
            titleShown = true;
            std::printf("startup title %lld\n", static_cast<long long>(now));
            std::fflush(stdout);
            engine::Director::getInstance()->end();
        }
    };
}

int runHeadless(engine::ApplicationDelegate& delegate, AppDelegate& app, const LaunchOptions& options,
                const Replay* playback) {
    engine::HeadlessOptions headless;
    // A playback stops on the recorded last frame.
    const std::int64_t defaultFrames = playback ? static_cast<std::int64_t>(playback->end.frame)
                                       : options.bot && !options.devScene ? kBotRunFrameLimit
                                                                          : 600;
    headless.maxFrames = options.frames >= 0 ? options.frames : defaultFrames;
    headless.screenshotPath = options.screenshotPath;
    headless.screenshotFrame = options.screenshotFrame;
    if (options.startupLog) {
        // A headless frame is drawn into the draw list only, here for the log to look at.
        headless.onFrame = [log = startupLogger()]() mutable {
            engine::Director::getInstance()->render();
            log();
        };
    }
    if (options.windowWidth > 0) {
        headless.screenshotWidth = options.windowWidth;
        headless.screenshotHeight = options.windowHeight;
    } else if (playback) {
        // The frame's shape picks the design area; a playback needs the recorded one.
        headless.screenshotWidth = static_cast<int>(playback->design.width);
        headless.screenshotHeight = static_cast<int>(playback->design.height);
    }
    engine::HeadlessRunner runner(
        delegate, headless,
        [](const engine::DrawList& list, engine::Size design, int w, int h, const std::string& path) {
            return !engine::SdlScreenshot::capture(list, design, w, h, path).empty();
        });
    const int code = runner.run();
    app.finish();
    if (code == 0 && !options.screenshotPath.empty()) {
        std::printf("screenshot written to %s\n", options.screenshotPath.c_str());
    }
    return code;
}

} // namespace

int main(int argc, char** argv) {
    LaunchOptions options;
    std::string error;
    if (!LaunchOptions::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "tuk: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(LaunchOptions::usage(), stdout);
        return 0;
    }

    ReplaySession replays;
    if (!replays.prepare(options, error)) {
        std::fprintf(stderr, "tuk: %s\n", error.c_str());
        return ReplaySession::kUnusableExitCode;
    }
    const Replay* playback = replays.getPlayback();

    auto* files = engine::FileUtils::getInstance();
    if (!AssetLocation::apply(options.assetsDir, error)) {
        std::fprintf(stderr, "tuk: %s\n", error.c_str());
        return 2;
    }
    // A playback keeps its records out of the player's: it gets a fresh folder of its own.
    TemporaryFolder playbackData;
    if (!options.replayPath.empty() && options.dataDir.empty()) {
        if (!playbackData.create()) {
            std::fprintf(stderr, "tuk: cannot make a temporary data folder for the replay\n");
            return 2;
        }
        options.dataDir = playbackData.path;
    }
    if (!options.dataDir.empty()) {
        if (!files->createDirectory(options.dataDir)) {
            std::fprintf(stderr, "tuk: cannot use --data-dir '%s'\n", options.dataDir.c_str());
            return 2;
        }
        files->setWritablePath(options.dataDir);
    }
    // A recording notes the data it starts from and the clock; a playback starts from them.
    Replay header;
    if (!replays.setUpWorld(files->getWritablePath(), header, error)) {
        std::fprintf(stderr, "tuk: %s\n", error.c_str());
        return ReplaySession::kUnusableExitCode;
    }
    // The desktop stands in for the app's Java side: protected text, ads, consent, analytics and
    // the games service answer on the bridge.
    host::DesktopHostOptions hostOptions;
    (void)host::AdNetwork::parseMode(options.ads, hostOptions.ads);
    hostOptions.signInFails = options.signInFails;
    (void)host::DesktopHost::start(hostOptions);

    if (playback || replays.isRecording()) {
        header.configurationDigest = configurationDigest();
        if (!replays.checkConfiguration(header.configurationDigest, error)) {
            std::fprintf(stderr, "tuk: %s\n", error.c_str());
            host::DesktopHost::stop();
            return ReplaySession::kUnusableExitCode;
        }
    }
    if (playback) {
        options.seed = playback->seed;
        options.boost = playback->boost;
        options.devRun = playback->devRun;
    }
    const std::uint64_t seed = options.seed ? *options.seed : static_cast<std::uint64_t>(std::time(nullptr));
    engine::Random::getInstance()->seed(seed);

    bool headless = options.headless;
    const bool noDisplay = !headless && !hasDisplay();
    if (noDisplay) {
        headless = true;
    }
    AppDelegate::Launch launch;
    if (options.devScene) {
        launch.start = AppDelegate::Launch::Start::DevScene;
    } else if (options.devRun) {
        launch.start = AppDelegate::Launch::Start::DevRun;
    }
    launch.boost = options.boost;
    launch.assetKey = host::assetKey();
    // Without a display the demo is the bot playing one run, so the player sees what happened.
    const bool demoBot = noDisplay && !options.devScene && !options.bot && !playback;
    if (demoBot) {
        options.bot = true;
    }
    if (options.bot) {
        Bot::Options bot;
        bot.reactionTime = options.botReaction;
        bot.missRate = options.botMiss;
        bot.drawRate = options.botDraw;
        bot.seed = seed;
        launch.bot = bot;
        launch.botRunSeed = seed;
        // Headless, the bot plays one run and reports it; in a window it reports every run.
        launch.singleRun = headless;
        launch.printSummaries = true;
        // The consent dialog of a first launch is the desktop's own screen; the bot answers it
        // as a player would, with a press on its OK.
        launch.answerPlatformDialog = &host::DesktopHost::pressConsentOk;
    }
    if (playback) {
        // The presses come from the file; a bot's pilot only sets its run seed and reports runs.
        launch.replay = true;
        launch.singleRun = playback->singleRun;
        launch.printSummaries = true;
        if (playback->botRunSeed) {
            launch.bot = Bot::Options();
            launch.botRunSeed = *playback->botRunSeed;
        }
    }
    launch.onRunOver = [&replays](const RunSummary& summary) {
        replays.noteRunOver(summary.score, summary.level);
    };
    header.seed = seed;
    header.boost = options.boost;
    header.singleRun = launch.singleRun;
    header.devRun = options.devRun;
    if (launch.bot && launch.start == AppDelegate::Launch::Start::Game) {
        header.botRunSeed = launch.botRunSeed;
    }
    int code = 0;
    {
        // The delegate's end ends every singleton, the engine's last, before SDL itself quits.
        AppDelegate app(launch);
        if (!replays.wrap(app, header, error)) {
            std::fprintf(stderr, "tuk: %s\n", error.c_str());
            host::DesktopHost::stop();
            return ReplaySession::kUnusableExitCode;
        }
        engine::ApplicationDelegate& delegate = replays.delegate(app);
        if (noDisplay) {
            std::fprintf(stderr, "tuk: no display found, running headless%s\n",
                         demoBot ? ": the bot plays one run" : "");
        }
        if (headless) {
            code = runHeadless(delegate, app, options, playback);
        } else {
            engine::WindowOptions window;
            window.width = options.windowWidth;
            window.height = options.windowHeight;
            if (playback && window.width == 0) {
                // The window's shape picks the design area; a playback needs the recorded one.
                window.width = static_cast<int>(playback->design.width * kReplayWindowScale);
                window.height = static_cast<int>(playback->design.height * kReplayWindowScale);
            }
            window.fullscreen = options.fullscreen;
            window.fpsLog = options.fpsLog;
            window.maxFrames = options.frames >= 0 || !playback
                                   ? options.frames
                                   : static_cast<std::int64_t>(playback->end.frame);
            window.screenshotPath = options.screenshotPath;
            window.screenshotFrame = options.screenshotFrame;
            // No sound device (no sound server) is not an error: the engine goes on silent.
            // Opening one may wait for a sound server, or, with none, for SDL to try every
            // driver (about 100 ms on a machine without sound). The splash's first frame plays
            // nothing, so the game opens it once that frame is shown; a developer scene, whose
            // launch already loads sounds, opens it first.
            const auto openSound = [] {
                engine::AudioEngine::getInstance()->setDevice(std::make_unique<engine::SdlAudioDevice>());
            };
            const bool soundAfterFirstFrame = launch.start == AppDelegate::Launch::Start::Game;
            if (!soundAfterFirstFrame) {
                openSound();
            }
            window.onPresented = [log = options.startupLog ? startupLogger() : std::function<void()>(),
                                  soundPending = soundAfterFirstFrame, openSound]() mutable {
                if (log) {
                    log();
                }
                if (soundPending) {
                    soundPending = false;
                    openSound();
                }
            };
            engine::SdlApplication desktop(delegate, window);
            code = desktop.run();
        }
        const GameManager* manager = GameManager::getInstanceIfExists();
        code = replays.finish(code, manager ? manager->getScore() : 0,
                              manager ? manager->getLevelInfo().level : 0);
        host::DesktopHost::stop(); // joins the host's thread before the director goes
    }
    SDL_Quit();
    return code;
}
