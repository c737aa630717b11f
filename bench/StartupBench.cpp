// Start-up: from the process start to the first presented frame of the splash and to the first
// presented frame of the title screen (its fade-in counts), against a bare SDL program (this
// one, started with --bare) that opens a window of the same size and presents one frame. Each is
// started `runs` times in one go (default 5, first argument), `tuk` each time twice on fresh
// stored settings: it shows the logo, then (launched again at once) a saying; the medians are
// printed in milliseconds.
// The same for `tuk --headless` (frames drawn into the draw list only, game time as fast as the
// CPU goes), against the bare program started with --bare-headless (SDL's software renderer
// clears one frame in memory).
//
// Needs a display (for instance Xvfb) for the window runs. Exits non-zero when a program cannot
// be started or does not report.
//
// Run: DISPLAY=:N build/release/bench/StartupBench 7 [other/build/of/tuk ...]
// Further programs given are measured alongside, round by round, each against the same bare run.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

long long nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int fail(const std::string& why) {
    std::fprintf(stderr, "StartupBench: %s\n", why.c_str());
    return 1;
}

// The bare programs' one frame: cleared, presented, and the moment reported.
void presentOneFrame(SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("bare %lld\n", nowMicros());
    std::fflush(stdout);
}

// The bare program: a window, one cleared frame presented, its time printed.
int runBare() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return fail(std::string("SDL_Init: ") + SDL_GetError());
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                          kHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (!renderer) {
        return fail(std::string("no window or renderer: ") + SDL_GetError());
    }
    presentOneFrame(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// The bare program without a display: one frame cleared by SDL's software renderer in memory.
int runBareHeadless() {
    if (SDL_Init(0) != 0) {
        return fail(std::string("SDL_Init: ") + SDL_GetError());
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        return fail(std::string("no software renderer: ") + SDL_GetError());
    }
    presentOneFrame(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
    return 0;
}

// Starts `command`, returns the reported times (microseconds after the start) by label.
bool measure(const std::string& command, const std::vector<std::string>& labels,
             std::vector<double>& millis) {
    const long long start = nowMicros();
    FILE* pipe = popen(("exec " + command).c_str(), "r");
    if (!pipe) {
        return false;
    }
    std::vector<double> found(labels.size(), -1.0);
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        char label[64];
        long long at = 0;
        if (std::sscanf(line, "%*s %63s %lld", label, &at) == 2 ||
            std::sscanf(line, "%63s %lld", label, &at) == 2) {
            for (std::size_t i = 0; i < labels.size(); ++i) {
                if (labels[i] == label) {
                    found[i] = static_cast<double>(at - start) / 1000.0;
                }
            }
        }
    }
    const int status = pclose(pipe);
    millis = found;
    return status == 0 && std::none_of(found.begin(), found.end(), [](double v) { return v < 0.0; });
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Medians {
    double bare = 0.0, splash = 0.0, title = 0.0;
    // The launch right after, on the same stored settings: the splash shows a saying.
    double sayingSplash = 0.0, sayingTitle = 0.0;
};

// `runs` rounds of the bare program and of each of `programs` (with `tukFlags`) launched twice on
// fresh stored settings (the logo, then a saying), interleaved so that a change in the machine's
// load touches all alike; one Medians per program. False with the reason printed when one does
// not report.
bool measureAll(int runs, const std::string& bareFlag, const std::string& tukFlags,
                const std::vector<std::string>& programs, std::vector<Medians>& out) {
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const std::string data =
        std::filesystem::temp_directory_path() / ("tuk-startup-" + std::to_string(getpid()));
    std::vector<double> bare;
    std::vector<std::vector<double>> splash(programs.size()), title(programs.size()),
        sayingSplash(programs.size()), sayingTitle(programs.size());
    for (int i = 0; i < runs; ++i) {
        std::vector<double> t;
        if (!measure(self + " " + bareFlag, {"bare"}, t)) {
            fail("the bare SDL program (" + bareFlag + ") did not present a frame");
            return false;
        }
        bare.push_back(t[0]);
        for (std::size_t p = 0; p < programs.size(); ++p) {
            std::filesystem::remove_all(data);
            const std::string tuk = programs[p] + " --startup-log " + tukFlags + " --window " +
                                    std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --data-dir " + data;
            // "startup splash N" / "startup title N": the label is the second word.
            std::vector<double> again;
            const bool reported =
                measure(tuk, {"splash", "title"}, t) && measure(tuk, {"splash", "title"}, again);
            std::filesystem::remove_all(data);
            if (!reported) {
                fail(programs[p] + " " + tukFlags + " did not report its first splash and title frames");
                return false;
            }
            splash[p].push_back(t[0]);
            title[p].push_back(t[1]);
            sayingSplash[p].push_back(again[0]);
            sayingTitle[p].push_back(again[1]);
        }
    }
    out.clear();
    for (std::size_t p = 0; p < programs.size(); ++p) {
        out.push_back(Medians{median(bare), median(splash[p]), median(title[p]), median(sayingSplash[p]),
                              median(sayingTitle[p])});
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--bare") {
        return runBare();
    }
    if (argc > 1 && std::string(argv[1]) == "--bare-headless") {
        return runBareHeadless();
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        return fail("no DISPLAY: start one (Xvfb :99 & DISPLAY=:99) and run again");
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // Further arguments: other builds of the game to measure alongside (A/B in one run).
    std::vector<std::string> programs{TUK_EXECUTABLE};
    for (int i = 2; i < argc; ++i) {
        programs.emplace_back(argv[i]);
    }
    // No sound device: the game opens its sound after the first frame, and a real device (or
    // SDL trying every driver) would only add noise to the title's time.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<Medians> window, headless;
    if (!measureAll(runs, "--bare", "", programs, window) ||
        !measureAll(runs, "--bare-headless", "--headless", programs, headless)) {
        return 1;
    }
    std::printf("runs %d, medians in ms (first launch: logo, title after 3500 ms of it; second launch: "
                "saying, title after 4000 ms of it; headless: game time as fast as it goes)\n",
                runs);
    const auto row = [](const char* name, const Medians& m) {
        std::printf("%-9s bare SDL first frame %7.1f | tuk first splash frame %7.1f (%.2fx), title %7.1f | "
                    "second launch: splash %7.1f (%.2fx), title %7.1f\n",
                    name, m.bare, m.splash, m.splash / m.bare, m.title, m.sayingSplash,
                    m.sayingSplash / m.bare, m.sayingTitle);
    };
    for (std::size_t p = 0; p < programs.size(); ++p) {
        if (programs.size() > 1) {
            std::printf("%s\n", programs[p].c_str());
        }
        row("window", window[p]);
        row("headless", headless[p]);
    }
    return 0;
}
