// Start-up: from the process start to the first presented frame of the splash and to the first
// presented frame of the title screen (its fade-in counts), against a bare SDL program (this
// one, started with --bare) that opens a window of the same size and presents one frame. Each is
// started `runs` times in one go (default 5, first argument), `tuk` each time on fresh stored
// settings, so it shows the logo; the medians are printed in milliseconds.
// The same for `tuk --headless` (frames drawn into the draw list only, game time as fast as the
// CPU goes), against the bare program started with --bare-headless (SDL's software renderer
// clears one frame in memory).
//
// Needs a display (for instance Xvfb) for the window runs. Exits non-zero when a program cannot
// be started or does not report.
//
// Run: DISPLAY=:N build/release/bench/StartupBench 7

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
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("bare %lld\n", nowMicros());
    std::fflush(stdout);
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
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("bare %lld\n", nowMicros());
    std::fflush(stdout);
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
};

// `runs` launches of the bare program and of tuk (with `tukFlags`), alternating; false with the
// reason printed when one does not report.
bool measureAll(int runs, const std::string& bareFlag, const std::string& tukFlags, Medians& out) {
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const std::string data =
        std::filesystem::temp_directory_path() / ("tuk-startup-" + std::to_string(getpid()));
    std::vector<double> bare, splash, title;
    for (int i = 0; i < runs; ++i) {
        std::vector<double> t;
        if (!measure(self + " " + bareFlag, {"bare"}, t)) {
            fail("the bare SDL program (" + bareFlag + ") did not present a frame");
            return false;
        }
        bare.push_back(t[0]);
        std::filesystem::remove_all(data);
        const std::string tuk = std::string("env SDL_AUDIODRIVER=dummy ") + TUK_EXECUTABLE +
                                " --startup-log " + tukFlags + " --window " + std::to_string(kWidth) + "x" +
                                std::to_string(kHeight) + " --data-dir " + data;
        // "startup splash N" / "startup title N": the label is the second word.
        const bool reported = measure(tuk, {"splash", "title"}, t);
        std::filesystem::remove_all(data);
        if (!reported) {
            fail("tuk " + tukFlags + " did not report its first splash and title frames");
            return false;
        }
        splash.push_back(t[0]);
        title.push_back(t[1]);
    }
    out = Medians{median(bare), median(splash), median(title)};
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
    Medians window, headless;
    if (!measureAll(runs, "--bare", "", window) ||
        !measureAll(runs, "--bare-headless", "--headless", headless)) {
        return 1;
    }
    std::printf("runs %d, medians in ms\n", runs);
    std::printf("window:   bare SDL first frame presented %8.1f, tuk first splash frame %8.1f (%.2fx), "
                "first title frame %8.1f (the logo lasts 3500 ms)\n",
                window.bare, window.splash, window.splash / window.bare, window.title);
    std::printf("headless: bare SDL first frame drawn     %8.1f, tuk first splash frame %8.1f (%.2fx), "
                "first title frame %8.1f (game time as fast as it goes)\n",
                headless.bare, headless.splash, headless.splash / headless.bare, headless.title);
    return 0;
}
