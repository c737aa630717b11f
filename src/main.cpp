// The desktop entry of TUK: reads the command line, prepares files and the random generator,
// and runs the application in a window or headless.

#include "app/DevAppDelegate.h"
#include "app/LaunchOptions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/backends/sdl/SdlApplication.h"
#include "engine/backends/sdl/SdlScreenshot.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "host/Security.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

int runHeadless(engine::ApplicationDelegate& app, const LaunchOptions& options) {
    engine::HeadlessOptions headless;
    headless.maxFrames = options.frames >= 0 ? options.frames : 600;
    headless.screenshotPath = options.screenshotPath;
    headless.screenshotFrame = options.screenshotFrame;
    if (options.windowWidth > 0) {
        headless.screenshotWidth = options.windowWidth;
        headless.screenshotHeight = options.windowHeight;
    }
    engine::HeadlessRunner runner(app, headless,
                                  [](const engine::DrawList& list, engine::Size design, int w, int h,
                                     const std::string& path) {
                                      return !engine::SdlScreenshot::capture(list, design, w, h, path).empty();
                                  });
    const int code = runner.run();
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
        std::fprintf(stderr, "tuk: %s\n%s", error.c_str(), LaunchOptions::usage());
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
    engine::Random::getInstance()->seed(options.seed ? *options.seed : static_cast<std::uint64_t>(std::time(nullptr)));

    // The desktop stands in for the app's Java side: protected text goes through the bridge.
    if (!host::registerSecurity()) {
        engine::Log::error("protected text is not available");
    }

    DevAppDelegate app;
    int code = 0;
    bool headless = options.headless;
    if (!headless && !hasDisplay()) {
        std::fprintf(stderr, "tuk: no display found, running headless (%lld frames)\n",
                     static_cast<long long>(options.frames >= 0 ? options.frames : 600));
        headless = true;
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
        // No sound device (no sound server) is not an error: the engine goes on silent.
        engine::AudioEngine::getInstance()->setDevice(std::make_unique<engine::SdlAudioDevice>());
        engine::SdlApplication desktop(app, window);
        code = desktop.run();
    }
    engine::Director::destroyInstance();
    engine::AudioEngine::destroyInstance();
    engine::Settings::destroyInstance();
    SDL_Quit();
    return code;
}
