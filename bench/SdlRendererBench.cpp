// What a frame of the game costs the CPU in a real window over bare SDL: the developer run in a
// lasting fever with the dark cloud low, drawn into a real window's renderer ("opengl" driver,
// vsync off). One way is the game's: (a winning tap,) the update, the draw list and
// SdlDrawListRenderer's submission; the other hands the triangles of the same frame straight to
// SDL_RenderGeometry (vertices converted, pictures uploaded, clips and blend modes worked out
// beforehand). Both are timed up to SDL_RenderFlush, when SDL has handed its batch to the driver;
// the clear and the wait for the (software) GPU run with the clock stopped, so the figure is the
// CPU's and not llvmpipe's. Prints each pair's ratio at the end; the goal is <= 1.25.
//
// Needs a display; under Xvfb:
//   Xvfb :98 -screen 0 1280x1024x24 &
//   DISPLAY=:98 SDL_VIDEODRIVER=x11 taskset -c 3 build/release/bench/SdlRendererBench
//       --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// Exits non-zero, saying why, when it cannot run (no display, no opengl driver, no run).
#include "BenchRun.h"
#include "LoudReporter.h"

#include "engine/backends/sdl/SdlDrawListRenderer.h"
#include "engine/core/Director.h"
#include "engine/render/DrawList.h"
#include "rules/GameManager.h"
#include "app/dev/Bot.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;
using bench::Run;

// 9:16, as a desktop player's window at about 90 % of a 1080-pixel screen; fits a 1024-high Xvfb.
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
constexpr int kIdleFrames = 400;
constexpr int kTapFrames = 200;

// Each measure is run both ways; the names are "<measure>/<way>".
const char* const kMeasures[] = {"BM_FeverIdleFrame", "BM_FeverTapFrame"};
const char* const kRendererWay = "SdlDrawListRenderer";
const char* const kDirectWay = "DirectRenderGeometry";

// One command of a frame, ready for SDL: its own vertices in output pixels and indices into them.
struct DirectCommand {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    bool clipped = false;
    SDL_Rect clip{};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};
using DirectFrame = std::vector<DirectCommand>;

// The window, its renderer and the fever run, shared by every benchmark.
class Stage {
public:
    ~Stage() {
        for (auto& [key, texture] : m_textures) {
            SDL_DestroyTexture(texture);
        }
        m_drawer.reset();
        m_run.reset();
        if (m_renderer) {
            SDL_DestroyRenderer(m_renderer);
        }
        if (m_window) {
            SDL_DestroyWindow(m_window);
        }
        SDL_Quit();
    }

    // False with the reason in `error`.
    bool open(std::string& error) {
        // Ctrl-C and kill must stop the bench: SDL would turn them into a quit event nobody reads.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        // Naming a driver turns SDL's batching off unless asked for; the game names none and gets
        // it, so the bench asks for it to draw the way the game does.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = std::string("no video: ") + SDL_GetError();
            return false;
        }
        m_window = SDL_CreateWindow("TUK renderer bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    kWindowWidth, kWindowHeight, SDL_WINDOW_SHOWN);
        if (!m_window) {
            error = std::string("no window: ") + SDL_GetError();
            return false;
        }
        // No SDL_RENDERER_PRESENTVSYNC: nothing here waits for the display.
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
        if (!m_renderer) {
            error = std::string("no accelerated renderer: ") + SDL_GetError();
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(m_renderer, &info);
        m_rendererName = info.name ? info.name : "?";
        if (m_rendererName != "opengl") {
            error = "the opengl render driver is not available (got " + m_rendererName + ")";
            return false;
        }
        m_drawer = std::make_unique<SdlDrawListRenderer>(m_renderer);

        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(m_renderer, &pw, &ph);
        m_run = std::make_unique<Run>();
        Director::getInstance()->setFrameSize(Size(static_cast<float>(pw), static_cast<float>(ph)));
        if (!m_run->enterLowCloudFever()) {
            error = "the developer run did not reach a lasting fever";
            return false;
        }
        // Both frames are captured after the renderer has drawn them once, as the game would.
        if (!drawFrame(false)) {
            error = "SdlDrawListRenderer drew nothing";
            return false;
        }
        m_idle = capture(error);
        if (!drawFrame(true)) {
            error = "SdlDrawListRenderer drew nothing";
            return false;
        }
        m_tap = capture(error);
        Run::lowerTheCloud();
        return error.empty() && !m_idle.empty() && !m_tap.empty();
    }

    const std::string& rendererName() const { return m_rendererName; }
    const DirectFrame& idleFrame() const { return m_idle; }
    const DirectFrame& tapFrame() const { return m_tap; }
    std::uint64_t uploadCount() const { return m_drawer->getUploadCount(); }
    int score() const { return Run::game()->getScore(); }

    // The game's way: (a winning tap,) one update and draw list, SdlDrawListRenderer. Cleared
    // before and waited for after, outside the returned seconds. False when nothing was drawn.
    bool drawFrame(bool tap, double* seconds = nullptr) {
        clear();
        const auto start = std::chrono::steady_clock::now();
        if (tap) {
            Bot::press(Run::winningButton());
        }
        Director* director = Director::getInstance();
        director->stepFrame();
        const bool drawn = m_drawer->render(director->getDrawList(), director->getDesignSize());
        SDL_RenderFlush(m_renderer);
        const auto end = std::chrono::steady_clock::now();
        finish();
        if (seconds) {
            *seconds = std::chrono::duration<double>(end - start).count();
        }
        return drawn;
    }

    double drawDirect(const DirectFrame& frame) {
        clear();
        const auto start = std::chrono::steady_clock::now();
        bool clipSet = false;
        for (const DirectCommand& cmd : frame) {
            if (cmd.clipped) {
                SDL_RenderSetClipRect(m_renderer, &cmd.clip);
                clipSet = true;
            } else if (clipSet) {
                SDL_RenderSetClipRect(m_renderer, nullptr);
                clipSet = false;
            }
            if (cmd.texture) {
                SDL_SetTextureBlendMode(cmd.texture, cmd.blend);
            } else {
                SDL_SetRenderDrawBlendMode(m_renderer, cmd.blend);
            }
            SDL_RenderGeometry(m_renderer, cmd.texture, cmd.vertices.data(),
                               static_cast<int>(cmd.vertices.size()), cmd.indices.data(),
                               static_cast<int>(cmd.indices.size()));
        }
        if (clipSet) {
            SDL_RenderSetClipRect(m_renderer, nullptr);
        }
        SDL_RenderFlush(m_renderer);
        const auto end = std::chrono::steady_clock::now();
        finish();
        return std::chrono::duration<double>(end - start).count();
    }

private:
    void clear() {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }

    // Reading a pixel back waits until the GPU has drawn everything queued before it.
    void finish() {
        const SDL_Rect one{kWindowWidth / 2, kWindowHeight / 2, 1, 1};
        std::uint32_t pixel = 0;
        SDL_RenderReadPixels(m_renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }

    SDL_Texture* textureFor(const Texture* texture, DrawEffect effect) {
        const auto key = std::make_pair(texture->getId(), effect == DrawEffect::Greyscale);
        if (auto it = m_textures.find(key); it != m_textures.end()) {
            return it->second;
        }
        SDL_Texture* uploaded =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              texture->getPixelsWide(), texture->getPixelsHigh());
        if (uploaded) {
            const std::vector<std::uint8_t> pixels =
                key.second ? SdlDrawListRenderer::greyscalePixels(texture->getPixels())
                           : texture->getPixels();
            SDL_UpdateTexture(uploaded, nullptr, pixels.data(), texture->getPixelsWide() * 4);
        }
        m_textures[key] = uploaded;
        return uploaded;
    }

    // The director's current draw list as SDL commands.
    DirectFrame capture(std::string& error) {
        const DrawList& list = Director::getInstance()->getDrawList();
        const Size d = Director::getInstance()->getDesignSize();
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
        const float sx = static_cast<float>(outW) / d.width;
        const float sy = static_cast<float>(outH) / d.height;
        const auto& vertices = list.vertices();
        const auto& indices = list.indices();
        DirectFrame frame;
        for (const DrawCommand& cmd : list.commands()) {
            if (cmd.indexCount == 0) {
                continue;
            }
            DirectCommand out;
            out.blend = SdlDrawListRenderer::toSdlBlendMode(cmd.blend);
            if (cmd.texture) {
                out.texture = textureFor(cmd.texture, cmd.effect);
                if (!out.texture) {
                    error = "cannot upload a texture: " + std::string(SDL_GetError());
                    return {};
                }
            }
            if (cmd.clipped) {
                const long left = std::lround(cmd.clip.getMinX() * sx);
                const long right = std::lround(cmd.clip.getMaxX() * sx);
                const long top = std::lround((d.height - cmd.clip.getMaxY()) * sy);
                const long bottom = std::lround((d.height - cmd.clip.getMinY()) * sy);
                if (right <= left || bottom <= top) {
                    continue; // clipped away, as the renderer skips it
                }
                out.clipped = true;
                out.clip = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                            static_cast<int>(bottom - top)};
            }
            std::map<std::uint32_t, int> remap;
            for (std::uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) {
                const std::uint32_t index = indices[i];
                auto [it, added] = remap.emplace(index, static_cast<int>(out.vertices.size()));
                if (added) {
                    const DrawVertex& v = vertices[index];
                    SDL_Vertex sv;
                    sv.position = {v.position.x * sx, (d.height - v.position.y) * sy};
                    sv.color = {v.color.r, v.color.g, v.color.b, v.color.a};
                    sv.tex_coord = {v.uv.x, v.uv.y};
                    out.vertices.push_back(sv);
                }
                out.indices.push_back(it->second);
            }
            frame.push_back(std::move(out));
        }
        return frame;
    }

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::string m_rendererName;
    std::unique_ptr<SdlDrawListRenderer> m_drawer;
    std::unique_ptr<Run> m_run;
    std::map<std::pair<std::uint64_t, bool>, SDL_Texture*> m_textures;
    DirectFrame m_idle;
    DirectFrame m_tap;
};

Stage* g_stage = nullptr;

// The game's way. A tap frame is followed by the frames until the next tap, untimed.
template <bool kTap> void BM_GameFrame(benchmark::State& state) {
    const std::uint64_t uploadsBefore = g_stage->uploadCount();
    const int scoreBefore = g_stage->score();
    for (auto _ : state) {
        double seconds = 0.0;
        if (!g_stage->drawFrame(kTap, &seconds)) {
            state.SkipWithError("SdlDrawListRenderer drew nothing");
            break;
        }
        state.SetIterationTime(seconds);
        if (kTap) {
            Run::lowerTheCloud();
        }
        for (int i = 1; kTap && i < bench::kFramesPerTap; ++i) {
            (void)g_stage->drawFrame(false);
        }
    }
    if (kTap && g_stage->score() - scoreBefore != static_cast<int>(state.iterations())) {
        state.SkipWithError("not every tap scored");
    }
    state.counters["uploads_per_frame"] =
        static_cast<double>(g_stage->uploadCount() - uploadsBefore) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()) *
                            (kTap ? bench::kFramesPerTap : 1));
}

template <bool kTap> void BM_DirectFrame(benchmark::State& state) {
    const DirectFrame& frame = kTap ? g_stage->tapFrame() : g_stage->idleFrame();
    for (auto _ : state) {
        state.SetIterationTime(g_stage->drawDirect(frame));
    }
    state.counters["commands"] = static_cast<double>(frame.size());
}

// Passes every result on and keeps the times per frame of each benchmark's runs (one per
// repetition), to compare the two ways by their medians and their best runs.
class RatioReporter : public bench::LoudReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const double n = static_cast<double>(run.iterations);
                m_times[run.run_name.function_name].push_back(run.real_accumulated_time * 1e9 / n);
            }
        }
        LoudReporter::ReportRuns(runs);
    }

    void printRatios() const {
        for (const char* measure : kMeasures) {
            const auto renderer = m_times.find(std::string(measure) + "/" + kRendererWay);
            const auto direct = m_times.find(std::string(measure) + "/" + kDirectWay);
            if (renderer == m_times.end() || direct == m_times.end()) {
                continue;
            }
            const std::vector<double>& r = renderer->second;
            const std::vector<double>& d = direct->second;
            std::printf("\n%s over %zu run(s), game frame / direct SDL_RenderGeometry, CPU ns per frame:\n"
                        "  median %.0f / %.0f = %.3f, best %.0f / %.0f = %.3f\n",
                        measure, r.size(), median(r), median(d), median(r) / median(d), best(r), best(d),
                        best(r) / best(d));
        }
    }

private:
    // The fastest run is the one least disturbed by the rest of the machine.
    static double best(const std::vector<double>& values) {
        return *std::min_element(values.begin(), values.end());
    }

    static double median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    }

    std::map<std::string, std::vector<double>> m_times;
};

} // namespace

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "SdlRendererBench: cannot run without a display (run it under Xvfb with DISPLAY "
                             "and SDL_VIDEODRIVER=x11)\n");
        return 1;
    }
    // No sound in a drawing benchmark.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto stage = std::make_unique<Stage>();
    std::string error;
    if (!stage->open(error)) {
        std::fprintf(stderr, "SdlRendererBench: cannot run: %s\n", error.c_str());
        return 1;
    }
    g_stage = stage.get();
    std::printf("renderer %s, window %dx%d, vsync off; idle frame %zu commands, tap frame %zu\n",
                stage->rendererName().c_str(), kWindowWidth, kWindowHeight, stage->idleFrame().size(),
                stage->tapFrame().size());

    using Bench = void (*)(benchmark::State&);
    const Bench ways[2][2] = {{BM_GameFrame<false>, BM_DirectFrame<false>},
                              {BM_GameFrame<true>, BM_DirectFrame<true>}};
    for (int m = 0; m < 2; ++m) {
        for (int w = 0; w < 2; ++w) {
            const std::string name = std::string(kMeasures[m]) + "/" + (w == 0 ? kRendererWay : kDirectWay);
            // Each frame waits for llvmpipe outside the clock, which the library would not count:
            // a fixed number of frames keeps a run to seconds.
            benchmark::RegisterBenchmark(name.c_str(), ways[m][w])
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(m == 0 ? kIdleFrames : kTapFrames);
        }
    }
    RatioReporter reporter;
    const int result = bench::runBenchmarks(argc, argv, reporter);
    reporter.printRatios();
    g_stage = nullptr;
    stage.reset();
    return result;
}
