// A minute of the real game in a real window with real sound, as a player's desktop runs it:
// the desktop loop (SdlApplication: events, fixed 1/60 s steps from real time, the draw list
// through SdlDrawListRenderer, present with vsync asked for), SDL_mixer on an SDL audio driver,
// the desktop host, the splash with its warm-up, the title, and the bot taking the game through
// START, its runs, their fevers and game overs, again and again until 60 s of game steps have
// run. Every frame's wall time is taken between one present and the next (events, updates,
// drawing and the present: what the player sees as the gap between two pictures).
//
// Prints, for the whole frame, its game part (up to the present: events, updates, draw list,
// uploads) and the main thread's CPU time: the median, the 99th percentile and the worst; the
// frames where the scene changed, a fever started or a run was lost; the worst frames; every
// frame whose game part took over 20 ms (--slow); and the peak resident memory of the process
// (VmHWM) split in two: what the software GL driver holds and the rest. On one pinned core the
// software GL driver draws during the present, so a frame whose game part is small but whose
// whole time is long is the driver filling pixels; --coverage shows what the draw list asks it
// to fill. The driver's share of the memory is
//   - the resident pages of its libraries' own mappings (libGL*, libGLX_mesa, libglapi,
//     swrast/llvmpipe dri, libgallium, libLLVM, libdrm), read from /proc/self/smaps at the end;
//   - the anonymous memory (outside those mappings) the window and its GL renderer took when they
//     were made, before the game launched: /proc/self/smaps before and after;
//   - the heap blocks the driver's own code allocated and still held at the moment of the peak
//     (LibraryHeapMeter: malloc and operator new attribute a block to the library that called);
//     its textures are there.
// The rest is VmHWM minus that share.
//
// Exits non-zero, saying why, when it cannot run: no display, no sound device, no renderer, or
// the minute held no fever or no game over.
//
// Run it under Xvfb, with SDL's "disk" audio driver when the machine has no sound device (the
// mixer then runs its real callback in real time, writing to the file SDL_DISKAUDIOFILE):
//   Xvfb :59 -screen 0 1280x1024x24 &
//   DISPLAY=:59 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null taskset -c 13
//       build/release/bench/WindowRunBench
// Options: --seconds N (game steps of N seconds, default 60), --seed N, --miss P, --draw P (the
// bot's seed and chances, default 8, 0.005, 0.01), --slow MS (the limit for the counts and the
// list of slow game parts, default 20), --coverage STEP[,STEP...] (after the frames that ran
// those game steps, what their draw lists cover on screen, per picture).
#include "LibraryHeapMeter.h"
#include "ThreadClock.h"

#include "app/AppDelegate.h"
#include "app/SceneManager.h"
#include "app/dev/Bot.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backends/sdl/SdlApplication.h"
#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "host/AssetKey.h"
#include "host/DesktopHost.h"
#include "rules/GameManager.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// 9:16, fits a 1024-pixel-high screen.
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
constexpr double kGoalFrameMs = 20.0;
constexpr double kGoalRestMb = 100.0;
constexpr std::size_t kWorstListed = 12;

// The software GL driver and what it alone loads.
const std::vector<std::string> kGlLibraries = {
    "libGL.so", "libGLX", "libGLdispatch", "libglapi",   "_dri.so",   "libgallium", "libLLVM", "libdrm",
    "libEGL",   "libgbm", "libxshmfence",  "libsensors", "libvulkan", "libelf",     "libz3"};

int fail(const std::string& why) {
    std::fprintf(stderr, "WindowRunBench: %s\n", why.c_str());
    return 1;
}

double mb(double kb) {
    return kb / 1024.0;
}

// A "Key: N kB" line of a /proc file.
long procKb(const char* file, const char* key) {
    std::ifstream in(file);
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(in, line)) {
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') {
            return std::strtol(line.c_str() + n + 1, nullptr, 10);
        }
    }
    return -1;
}

// Resident set now, in kB, from the cheap statm.
long residentKb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct MappingTotals {
    long glFileKb = 0;             // resident in the GL libraries' mappings
    long otherKb = 0;              // resident everywhere else
    long heapKb = 0;               // [heap]
    long anonKb = 0;               // other anonymous mappings
    long outsideGlAnonymousKb = 0; // anonymous pages of every mapping but the GL libraries' own
    std::vector<std::pair<long, std::string>> largest; // resident kB, mapping
};

// Sums /proc/self/smaps by owner.
MappingTotals readMappings() {
    MappingTotals totals;
    std::ifstream in("/proc/self/smaps");
    std::string line, current;
    bool gl = false;
    std::map<std::string, long> byName;
    while (std::getline(in, line)) {
        const std::string first = line.substr(0, line.find(' '));
        const bool header = first.find('-') != std::string::npos &&
                            first.find_first_not_of("0123456789abcdef-") == std::string::npos;
        if (header) {
            std::istringstream fields(line);
            std::string range, perms, offset, dev, inode;
            fields >> range >> perms >> offset >> dev >> inode;
            std::getline(fields, current);
            current.erase(0, std::min(current.size(), current.find_first_not_of(' ')));
            gl = false;
            for (const std::string& part : kGlLibraries) {
                gl = gl || current.find(part) != std::string::npos;
            }
            continue;
        }
        if (line.starts_with("Anonymous:") && !gl) {
            totals.outsideGlAnonymousKb += std::strtol(line.c_str() + 10, nullptr, 10);
        }
        if (line.starts_with("Rss:")) {
            const long kb = std::strtol(line.c_str() + 4, nullptr, 10);
            if (gl) {
                totals.glFileKb += kb;
            } else {
                totals.otherKb += kb;
                if (current == "[heap]") {
                    totals.heapKb += kb;
                } else if (current.empty()) {
                    totals.anonKb += kb;
                }
            }
            byName[current.empty() ? "[anonymous]" : current] += kb;
        }
    }
    for (const auto& [name, kb] : byName) {
        totals.largest.emplace_back(kb, name);
    }
    std::sort(totals.largest.rbegin(), totals.largest.rend());
    totals.largest.resize(std::min<std::size_t>(totals.largest.size(), 12));
    return totals;
}

struct Frame {
    double ms = 0.0;
    double gameMs = 0.0; // up to the present: events, updates, draw list, uploads
    double cpuMs = 0.0;  // the main thread's CPU time over the whole frame
    double at = 0.0;     // seconds since the first frame
    std::uint64_t steps = 0;
    SceneType scene = SceneType::NONE;
    bool fever = false;
    bool over = false;
};

const char* sceneName(SceneType type) {
    switch (type) {
    case SceneType::SPLASH:
        return "splash";
    case SceneType::MAIN:
        return "title";
    case SceneType::GAME:
        return "run";
    case SceneType::NONE:
        break;
    }
    return "none";
}

// The area of triangle abc inside the rectangle `r`.
double areaInside(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, const engine::Rect& r) {
    std::vector<std::pair<double, double>> poly = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
    auto clip = [&poly](auto inside, auto cross) {
        std::vector<std::pair<double, double>> out;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const auto p = poly[i], q = poly[(i + 1) % poly.size()];
            if (inside(p)) {
                out.push_back(p);
            }
            if (inside(p) != inside(q)) {
                out.push_back(cross(p, q));
            }
        }
        poly = out;
    };
    auto atX = [](double x) {
        return [x](std::pair<double, double> p, std::pair<double, double> q) {
            const double t = (x - p.first) / (q.first - p.first);
            return std::pair<double, double>{x, p.second + t * (q.second - p.second)};
        };
    };
    auto atY = [](double y) {
        return [y](std::pair<double, double> p, std::pair<double, double> q) {
            const double t = (y - p.second) / (q.second - p.second);
            return std::pair<double, double>{p.first + t * (q.first - p.first), y};
        };
    };
    const double x0 = r.getMinX(), x1 = r.getMaxX(), y0 = r.getMinY(), y1 = r.getMaxY();
    clip([x0](auto p) { return p.first >= x0; }, atX(x0));
    clip([x1](auto p) { return p.first <= x1; }, atX(x1));
    clip([y0](auto p) { return p.second >= y0; }, atY(y0));
    clip([y1](auto p) { return p.second <= y1; }, atY(y1));
    double twice = 0.0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const auto p = poly[i], q = poly[(i + 1) % poly.size()];
        twice += p.first * q.second - q.first * p.second;
    }
    return std::abs(twice) / 2.0;
}

// One frame on one line: its times, when it fell and what was going on.
std::string describe(const Frame& f) {
    char line[160];
    std::snprintf(line, sizeof line, "%7.2f ms (game part %6.2f, CPU %6.2f) at %5.2f s, step %4llu, %s%s%s", f.ms,
                  f.gameMs, f.cpuMs, f.at, static_cast<unsigned long long>(f.steps), sceneName(f.scene),
                  f.fever ? ", fever" : "", f.over ? ", game over" : "");
    return line;
}

// What the frame's draw list (the one just presented) covers on screen, per picture and blend
// mode, in screens (1 = the design area once), each command cut to its clip rectangle: the
// pixels the driver fills.
void printCoverage(const Frame& frame) {
    engine::Director* director = engine::Director::getInstance();
    const engine::DrawList& list = director->getDrawList();
    const engine::Rect area(engine::Vec2(), director->getDesignSize());
    const double screen = static_cast<double>(area.size.width) * area.size.height;
    std::map<std::string, std::pair<double, int>> byPicture; // screens, commands
    double total = 0.0;
    for (const engine::DrawCommand& cmd : list.commands()) {
        const engine::Rect clip = cmd.clipped ? cmd.clip.intersection(area) : area;
        double covered = 0.0;
        for (std::uint32_t i = 0; i + 2 < cmd.indexCount; i += 3) {
            const engine::Vec2 a = list.vertices()[list.indices()[cmd.firstIndex + i]].position;
            const engine::Vec2 b = list.vertices()[list.indices()[cmd.firstIndex + i + 1]].position;
            const engine::Vec2 c = list.vertices()[list.indices()[cmd.firstIndex + i + 2]].position;
            covered += areaInside(a, b, c, clip);
        }
        covered /= screen;
        total += covered;
        std::string name = cmd.texture ? cmd.texture->getName() : "(solid)";
        if (name.empty()) {
            name = "(unnamed " + std::to_string(cmd.texture->getPixelsWide()) + "x" +
                   std::to_string(cmd.texture->getPixelsHigh()) + ")";
        }
        if (cmd.blend == engine::BlendMode::Additive) {
            name += " [add]";
        } else if (cmd.blend == engine::BlendMode::None) {
            name += " [opaque]";
        }
        auto& [screens, commands] = byPicture[name];
        screens += covered;
        ++commands;
    }
    std::printf("coverage after %s:\n  %.2f screens in %zu commands\n", describe(frame).c_str(), total,
                list.commands().size());
    std::vector<std::pair<std::pair<double, int>, std::string>> sorted;
    for (const auto& [name, figures] : byPicture) {
        sorted.emplace_back(figures, name);
    }
    std::sort(sorted.rbegin(), sorted.rend());
    for (const auto& [figures, name] : sorted) {
        if (figures.first >= 0.005) {
            std::printf("  %6.3f %s (%d)\n", figures.first, name.c_str(), figures.second);
        }
    }
}

// Median, 99th percentile and worst of one figure of every frame.
void report(const char* what, const std::vector<Frame>& frames, double Frame::*figure) {
    std::vector<double> sorted;
    sorted.reserve(frames.size());
    for (const Frame& f : frames) {
        sorted.push_back(f.*figure);
    }
    std::sort(sorted.begin(), sorted.end());
    const auto worst =
        std::max_element(frames.begin(), frames.end(),
                         [figure](const Frame& a, const Frame& b) { return a.*figure < b.*figure; });
    std::printf("%s: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms at %.2f s (%s%s%s)\n", what,
                sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], (*worst).*figure, worst->at,
                sceneName(worst->scene), worst->fever ? ", fever" : "", worst->over ? ", game over" : "");
}

// The same figures per moment of the game (title, run, fever, game over), the whole frame and
// the main thread's CPU side by side: on a loaded machine the CPU time of a state says more than
// its wall time, and each state draws a different amount.
void reportByState(const std::vector<Frame>& frames) {
    std::map<std::string, std::vector<const Frame*>> byState;
    for (const Frame& f : frames) {
        byState[std::string(sceneName(f.scene)) + (f.fever ? ", fever" : "") + (f.over ? ", game over" : "")]
            .push_back(&f);
    }
    std::printf("per state: frames, whole frame median / 99th percentile / worst, CPU the same:\n");
    for (auto& [state, list] : byState) {
        auto figures = [&list](double Frame::*figure) {
            std::vector<double> sorted;
            for (const Frame* f : list) {
                sorted.push_back(f->*figure);
            }
            std::sort(sorted.begin(), sorted.end());
            char text[64];
            std::snprintf(text, sizeof text, "%6.2f / %6.2f / %6.2f", sorted[sorted.size() / 2],
                          sorted[sorted.size() * 99 / 100], sorted.back());
            return std::string(text);
        };
        std::printf("  %-16s %5zu  whole %s ms  CPU %s ms\n", state.c_str(), list.size(),
                    figures(&Frame::ms).c_str(), figures(&Frame::cpuMs).c_str());
    }
}

// Measures the window and GL renderer the backend made before handing over to the game.
class MeasuredLaunch : public engine::ApplicationDelegate {
public:
    explicit MeasuredLaunch(AppDelegate& app) : m_app(app) {}

    bool applicationDidFinishLaunching() override {
        m_watched = bench::watchLoadedLibraries(kGlLibraries);
        m_anonAtLaunchKb = readMappings().outsideGlAnonymousKb;
        return m_app.applicationDidFinishLaunching();
    }
    void applicationDidEnterBackground() override {
        ++m_backgroundCalls;
        m_app.applicationDidEnterBackground();
    }
    void applicationWillEnterForeground() override { m_app.applicationWillEnterForeground(); }

    const std::vector<std::string>& watched() const { return m_watched; }
    long anonAtLaunchKb() const { return m_anonAtLaunchKb; }
    int backgroundCalls() const { return m_backgroundCalls; }

private:
    AppDelegate& m_app;
    std::vector<std::string> m_watched;
    long m_anonAtLaunchKb = 0;
    int m_backgroundCalls = 0;
};

// The bot's seed and chances: its first run has a fever and ends about 40 s into the minute.
struct Options {
    int seconds = 60;
    std::uint64_t seed = 8;
    float missRate = 0.005f;
    float drawRate = 0.01f;
    double slowMs = kGoalFrameMs;
    std::vector<std::uint64_t> coverageSteps; // ascending
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        if (arg == "--seconds") {
            options.seconds = std::atoi(argv[++i]);
        } else if (arg == "--seed") {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--miss") {
            options.missRate = static_cast<float>(std::atof(argv[++i]));
        } else if (arg == "--draw") {
            options.drawRate = static_cast<float>(std::atof(argv[++i]));
        } else if (arg == "--slow") {
            options.slowMs = std::atof(argv[++i]);
        } else if (arg == "--coverage") {
            std::istringstream steps(argv[++i]);
            std::string step;
            while (std::getline(steps, step, ',')) {
                options.coverageSteps.push_back(std::strtoull(step.c_str(), nullptr, 10));
            }
            std::sort(options.coverageSteps.begin(), options.coverageSteps.end());
        } else {
            return false;
        }
    }
    return options.seconds > 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        return fail("usage: WindowRunBench [--seconds N] [--seed N] [--miss P] [--draw P] [--slow MS] "
                    "[--coverage STEP[,STEP...]]");
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail(std::string("no display: ") + SDL_GetError());
    }
    const std::string video = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (video != "x11" && video != "wayland") {
        return fail("no window on a screen (video driver '" + video + "'); run under Xvfb");
    }
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("tuk-window-run-" + std::to_string(::getpid()));
    fs::remove_all(data);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetsRoot(TUK_ASSETS_DIR);
    files->setSearchPaths({TUK_PROTECTED_ASSETS_DIR});
    if (!files->createDirectory(data.string())) {
        return fail("cannot make the data folder " + data.string());
    }
    files->setWritablePath(data.string());

    auto device = std::make_unique<engine::SdlAudioDevice>();
    std::string audioError;
    if (!device->open(audioError)) {
        return fail("no sound device (" + audioError +
                    "); SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null mixes "
                    "without one");
    }
    const std::string audioDriver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?";
    engine::AudioEngine::getInstance()->setDevice(std::move(device));

    if (!host::DesktopHost::start()) {
        return fail("the desktop host did not start");
    }
    engine::Random::getInstance()->seed(options.seed);

    AppDelegate::Launch launch;
    launch.assetKey = host::assetKey();
    Bot::Options bot;
    bot.seed = options.seed;
    bot.missRate = options.missRate;
    bot.drawRate = options.drawRate;
    launch.bot = bot;
    launch.botRunSeed = options.seed;
    launch.answerPlatformDialog = &host::DesktopHost::pressConsentOk;

    std::vector<Frame> frames;
    frames.reserve(static_cast<std::size_t>(options.seconds) * 400);
    Clock::time_point first{}, last{}, beforePresent{};
    double lastCpu = 0.0;
    long peakSampleKb = 0;
    std::size_t glHeapAtPeak = 0;
    std::size_t nextCoverage = 0;
    int feverStarts = 0, gameOvers = 0;
    bool wasFever = false, wasOver = false;
    int code = 0;
    std::string rendererName;
    MappingTotals mappings;
    long hwmKb = 0;
    std::vector<std::string> watched;
    long anonAtLaunchKb = 0;
    long anonBeforeWindowKb = 0;
    long heapArenaKb = 0, heapFreeKb = 0, heapMappedKb = 0;
    int backgroundCalls = 0;
    {
        AppDelegate app(launch);
        MeasuredLaunch measured(app);
        engine::WindowOptions window;
        window.width = kWindowWidth;
        window.height = kWindowHeight;
        window.maxFrames = static_cast<std::int64_t>(options.seconds) * 60;
        window.beforePresent = [&] { beforePresent = Clock::now(); };
        window.onPresented = [&] {
            const Clock::time_point now = Clock::now();
            const double cpu = bench::threadMilliseconds();
            engine::Director* director = engine::Director::getInstance();
            const GameManager* game = GameManager::getInstanceIfExists();
            Frame frame;
            frame.steps = director->getFrameCount();
            frame.scene = SceneManager::getInstance()->getSceneType();
            frame.fever = game && game->getGameMode() == FEVER;
            frame.over = game && game->isGameOver();
            if (frames.empty() && first == Clock::time_point{}) {
                first = now;
            } else {
                frame.ms = std::chrono::duration<double, std::milli>(now - last).count();
                frame.gameMs = std::chrono::duration<double, std::milli>(beforePresent - last).count();
                frame.cpuMs = cpu - lastCpu;
                frame.at = std::chrono::duration<double>(now - first).count();
                frames.push_back(frame);
            }
            last = now;
            lastCpu = cpu;
            feverStarts += frame.fever && !wasFever ? 1 : 0;
            gameOvers += frame.over && !wasOver ? 1 : 0;
            wasFever = frame.fever;
            wasOver = frame.over;
            // Printing takes time: it lands in the next frame's figures.
            while (nextCoverage < options.coverageSteps.size() &&
                   frame.steps >= options.coverageSteps[nextCoverage]) {
                printCoverage(frame);
                ++nextCoverage;
            }
            const long rss = residentKb();
            if (rss > peakSampleKb) {
                peakSampleKb = rss;
                glHeapAtPeak = bench::watchedHeapBytes();
            }
        };
        engine::SdlApplication desktop(measured, window);
        anonBeforeWindowKb = readMappings().outsideGlAnonymousKb;
        code = desktop.run();
        if (SDL_Renderer* renderer = SDL_GetRenderer(SDL_GL_GetCurrentWindow())) {
            SDL_RendererInfo info{};
            if (SDL_GetRendererInfo(renderer, &info) == 0) {
                rendererName = info.name;
            }
        }
        const struct mallinfo2 heap = mallinfo2();
        heapArenaKb = static_cast<long>(heap.arena / 1024);
        heapFreeKb = static_cast<long>(heap.fordblks / 1024);
        heapMappedKb = static_cast<long>(heap.hblkhd / 1024);
        mappings = readMappings();
        hwmKb = procKb("/proc/self/status", "VmHWM");
        watched = measured.watched();
        anonAtLaunchKb = measured.anonAtLaunchKb();
        backgroundCalls = measured.backgroundCalls();
        host::DesktopHost::stop();
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    SDL_Quit();

    if (code != 0) {
        return fail("the game's window loop ended with " + std::to_string(code));
    }
    if (frames.size() < 2) {
        return fail("no frames were presented");
    }
    if (backgroundCalls > 0) {
        return fail("the window lost its focus during the run (the game paused): run on a private display");
    }

    const double seconds = frames.back().at;
    std::printf("window %dx%d, renderer %s, video %s, audio driver %s, seed %llu\n", kWindowWidth,
                kWindowHeight, rendererName.empty() ? "?" : rendererName.c_str(), video.c_str(),
                audioDriver.c_str(), static_cast<unsigned long long>(options.seed));
    std::printf(
        "%zu frames presented in %.1f s after the first (%llu game steps); %d fever start(s), %d game "
        "over(s)\n",
        frames.size(), seconds, static_cast<unsigned long long>(frames.back().steps), feverStarts, gameOvers);
    std::printf("first frame presented at %.6f s of the monotonic clock (for matching a profile)\n",
                std::chrono::duration<double>(first.time_since_epoch()).count());
    report("whole frame (present to present)", frames, &Frame::ms);
    report("game part (up to the present)", frames, &Frame::gameMs);
    report("main thread CPU per frame", frames, &Frame::cpuMs);
    reportByState(frames);
    // The moments that load something, then the worst frames, then every frame whose game part
    // (not the software GL driver's drawing) was slow.
    std::printf("events:\n");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        const Frame* before = i > 0 ? &frames[i - 1] : nullptr;
        std::string events;
        if (!before || f.scene != before->scene) {
            events += std::string(" [scene -> ") + sceneName(f.scene) + "]";
        }
        if (f.fever && !(before && before->fever)) {
            events += " [fever starts]";
        }
        if (f.over && !(before && before->over)) {
            events += " [game over]";
        }
        if (!events.empty()) {
            std::printf("  %s%s\n", describe(f).c_str(), events.c_str());
        }
    }
    std::vector<const Frame*> byTime;
    int slowWhole = 0, slowGame = 0;
    for (const Frame& f : frames) {
        byTime.push_back(&f);
        slowWhole += f.ms > options.slowMs ? 1 : 0;
        slowGame += f.gameMs > options.slowMs ? 1 : 0;
    }
    std::sort(byTime.begin(), byTime.end(), [](const Frame* a, const Frame* b) { return a->ms > b->ms; });
    std::printf("worst frames:\n");
    for (std::size_t i = 0; i < byTime.size() && i < kWorstListed; ++i) {
        std::printf("  %s\n", describe(*byTime[i]).c_str());
    }
    std::printf("frames whose game part is over %.0f ms:\n", options.slowMs);
    for (const Frame& f : frames) {
        if (f.gameMs > options.slowMs) {
            std::printf("  %s\n", describe(f).c_str());
        }
    }
    std::printf("frames over %.0f ms: %d whole, %d by their game part\n", options.slowMs, slowWhole, slowGame);

    const long glCreationKb = std::max(0L, anonAtLaunchKb - anonBeforeWindowKb);
    const long glHeapKb = static_cast<long>(glHeapAtPeak / 1024);
    const long glKb = mappings.glFileKb + glCreationKb + glHeapKb;
    const long restKb = hwmKb - glKb;
    std::printf(
        "peak RSS (VmHWM) %.1f MB: software GL %.1f MB (library mappings %.1f, window and context %.1f, "
        "driver heap at the peak %.1f), the rest %.1f MB (goal <= %.0f)\n",
        mb(hwmKb), mb(glKb), mb(mappings.glFileKb), mb(glCreationKb), mb(glHeapKb), mb(restKb), kGoalRestMb);
    std::printf("highest sampled RSS %.1f MB; at the end: [heap] %.1f MB, other anonymous %.1f MB\n",
                mb(peakSampleKb), mb(mappings.heapKb), mb(mappings.anonKb));
    std::printf("C heap at the end: %.1f MB in arenas of which %.1f MB free, %.1f MB in mapped blocks\n",
                mb(heapArenaKb), mb(heapFreeKb), mb(heapMappedKb));
    std::printf("largest mappings at the end (resident):\n");
    for (const auto& [kb, name] : mappings.largest) {
        std::printf("  %8.1f MB  %s\n", mb(kb), name.c_str());
    }
    std::printf("watched GL libraries:");
    for (const std::string& path : watched) {
        std::printf(" %s", fs::path(path).filename().c_str());
    }
    std::printf("\n");
    if (watched.empty()) {
        return fail("no GL library was loaded: the renderer is not the GL one");
    }
    if (feverStarts == 0 || gameOvers == 0) {
        return fail("the run held no fever or no game over: try another --seed or more --seconds");
    }
    return 0;
}
