// The desktop entry of TUK: reads the command line, prepares files and the random generator,
// and runs the application in a window or headless.

#include "app/AppDelegate.h"
#include "app/LaunchOptions.h"
#include "app/SceneManager.h"
#include "app/SplashScene.h"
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
#include "framework/ZFNodeUtils.h"
#include "host/AssetKey.h"
#include "host/ConsentDialog.h"
#include "host/ConsentService.h"
#include "host/DesktopHost.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// A bot's run ends by itself; this only stops one that would go on for more than an hour.
constexpr std::int64_t kBotRunFrameLimit = 60 * 60 * 60;

int runHeadless(AppDelegate& app, const LaunchOptions& options) {
    engine::HeadlessOptions headless;
    const std::int64_t defaultFrames = options.bot && !options.devScene ? kBotRunFrameLimit : 600;
    headless.maxFrames = options.frames >= 0 ? options.frames : defaultFrames;
    headless.screenshotPath = options.screenshotPath;
    headless.screenshotFrame = options.screenshotFrame;
    if (options.windowWidth > 0) {
        headless.screenshotWidth = options.windowWidth;
        headless.screenshotHeight = options.windowHeight;
    }
    engine::HeadlessRunner runner(
        app, headless,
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

// Prints the steady-clock microseconds of the first presented frame of the splash and of the
// title screen (its fade-in counts), then ends the program.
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

    auto* files = engine::FileUtils::getInstance();
    files->setAssetsRoot(!options.assetsDir.empty() ? options.assetsDir : TUK_DEFAULT_ASSETS_DIR);
#ifdef TUK_PROTECTED_ASSETS_DIR
    files->addSearchPath(TUK_PROTECTED_ASSETS_DIR, true);
#endif
    if (!options.dataDir.empty()) {
        if (!files->createDirectory(options.dataDir)) {
            std::fprintf(stderr, "tuk: cannot use --data-dir '%s'\n", options.dataDir.c_str());
            return 2;
        }
        files->setWritablePath(options.dataDir);
    }
    const std::uint64_t seed = options.seed ? *options.seed : static_cast<std::uint64_t>(std::time(nullptr));
    engine::Random::getInstance()->seed(seed);

    // The desktop stands in for the app's Java side: protected text, ads, consent, analytics and
    // the games service answer on the bridge.
    host::DesktopHostOptions hostOptions;
    (void)host::AdNetwork::parseMode(options.ads, hostOptions.ads);
    hostOptions.signInFails = options.signInFails;
    (void)host::DesktopHost::start(hostOptions);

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
    const bool demoBot = noDisplay && !options.devScene && !options.bot;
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
        launch.answerPlatformDialog = [] {
            host::ConsentService* consent = host::DesktopHost::getConsentService();
            host::ConsentDialog* dialog = consent ? consent->getDialog() : nullptr;
            if (!dialog || !dialog->getOkButton()) {
                return false;
            }
            zanfir::ZFNodeUtils::pressLikeAFinger(dialog->getOkButton());
            return true;
        };
    }
    int code = 0;
    {
        // The delegate's end ends every singleton, the engine's last, before SDL itself quits.
        AppDelegate app(launch);
        if (noDisplay) {
            std::fprintf(stderr, "tuk: no display found, running headless%s\n",
                         demoBot ? ": the bot plays one run" : "");
        }
        if (headless) {
            code = runHeadless(app, options);
        } else {
            engine::WindowOptions window;
            window.width = options.windowWidth;
            window.height = options.windowHeight;
            window.fullscreen = options.fullscreen;
            window.fpsLog = options.fpsLog;
            window.maxFrames = options.frames;
            window.screenshotPath = options.screenshotPath;
            window.screenshotFrame = options.screenshotFrame;
            if (options.startupLog) {
                window.onPresented = startupLogger();
            }
            // No sound device (no sound server) is not an error: the engine goes on silent.
            engine::AudioEngine::getInstance()->setDevice(std::make_unique<engine::SdlAudioDevice>());
            engine::SdlApplication desktop(app, window);
            code = desktop.run();
        }
        host::DesktopHost::stop(); // joins the host's thread before the director goes
    }
    SDL_Quit();
    return code;
}
