// What the desktop renderer costs over bare SDL: one frame of the developer test scene drawn into
// a real window's renderer ("opengl" driver, vsync off), first by SdlDrawListRenderer from the
// draw list, then as the same triangles handed straight to SDL_RenderGeometry (vertices already
// converted per command, the same pictures as SDL textures, clip rectangles and blend modes
// already worked out). Each frame clears, draws and reads one pixel back, so the GPU's work is
// inside the time. Prints both times and their ratio at the end.
//
// Needs a display: run it under Xvfb, e.g.
//   Xvfb :98 -screen 0 1280x1024x24 &
//   DISPLAY=:98 SDL_VIDEODRIVER=x11 build/release/bench/SdlRendererBench --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true
// Without one it prints why and does nothing.
#include "app/dev/DevAppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backends/sdl/SdlDrawListRenderer.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/render/DrawList.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

// 9:16, as a desktop player's window at about 90 % of a 1080-pixel screen; fits a 1024-high Xvfb.
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
constexpr int kWarmUpFrames = 120;
constexpr int kSubmitIterations = 400;

// Each measure is run both ways; the names are "<measure>/<way>".
const char* const kMeasures[] = {"BM_DevSceneFrame", "BM_DevSceneSubmit"};
const char* const kRendererWay = "SdlDrawListRenderer";
const char* const kDirectWay = "DirectRenderGeometry";

// One command of the frame, ready for SDL: its own vertices in output pixels and indices into them.
struct DirectCommand {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    bool clipped = false;
    SDL_Rect clip{};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// The window, its renderer and the developer scene after a warm-up, shared by both benchmarks.
class Stage {
public:
    ~Stage() {
        for (auto& [key, texture] : m_textures) {
            SDL_DestroyTexture(texture);
        }
        m_drawer.reset();
        Director::destroyInstance();
        AudioEngine::destroyInstance();
        Settings::destroyInstance();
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

        FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(m_renderer, &pw, &ph);
        Director* director = Director::getInstance();
        director->setFrameSize(Size(static_cast<float>(pw), static_cast<float>(ph)));
        if (!m_app.applicationDidFinishLaunching()) {
            error = "the developer scene did not open";
            return false;
        }
        for (int i = 0; i < kWarmUpFrames; ++i) {
            director->stepFrame();
        }
        // From here on the draw list stays as it is: both ways draw exactly this frame.
        clear();
        const bool drawn = submitWithRenderer();
        finish();
        if (!drawn) {
            error = "SdlDrawListRenderer drew nothing";
            return false;
        }
        return prepareDirect(error);
    }

    const DrawList& list() const { return Director::getInstance()->getDrawList(); }
    Size design() const { return Director::getInstance()->getDesignSize(); }
    const std::string& rendererName() const { return m_rendererName; }
    std::size_t commandCount() const { return m_direct.size(); }
    std::uint64_t uploadCount() const { return m_drawer->getUploadCount(); }

    bool submitWithRenderer() { return m_drawer->render(list(), design()); }

    void submitDirect() {
        bool clipSet = false;
        for (const DirectCommand& cmd : m_direct) {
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
    }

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

private:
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

    bool prepareDirect(std::string& error) {
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
        const Size d = design();
        const float sx = static_cast<float>(outW) / d.width;
        const float sy = static_cast<float>(outH) / d.height;
        const auto& vertices = list().vertices();
        const auto& indices = list().indices();
        for (const DrawCommand& cmd : list().commands()) {
            if (cmd.indexCount == 0) {
                continue;
            }
            DirectCommand out;
            out.blend = SdlDrawListRenderer::toSdlBlendMode(cmd.blend);
            if (cmd.texture) {
                out.texture = textureFor(cmd.texture, cmd.effect);
                if (!out.texture) {
                    error = "cannot upload a texture: " + std::string(SDL_GetError());
                    return false;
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
            m_direct.push_back(std::move(out));
        }
        return true;
    }

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::string m_rendererName;
    std::unique_ptr<SdlDrawListRenderer> m_drawer;
    DevAppDelegate m_app;
    std::map<std::pair<std::uint64_t, bool>, SDL_Texture*> m_textures;
    std::vector<DirectCommand> m_direct;
};

Stage* g_stage = nullptr;

// A whole frame (clear, draw, wait for the GPU) when `withGpu`, else only the CPU's part of the
// drawing: what the draw call costs before SDL hands the batch to the driver (the clear and the
// wait happen with the clock stopped).
template <bool kWithRenderer, bool kWithGpu> void BM_Draw(benchmark::State& state) {
    const std::uint64_t uploadsBefore = g_stage->uploadCount();
    for (auto _ : state) {
        if (!kWithGpu) {
            state.PauseTiming();
        }
        g_stage->clear();
        if (!kWithGpu) {
            state.ResumeTiming();
        }
        if (kWithRenderer) {
            if (!g_stage->submitWithRenderer()) {
                state.SkipWithError("SdlDrawListRenderer drew nothing");
                break;
            }
        } else {
            g_stage->submitDirect();
        }
        if (!kWithGpu) {
            state.PauseTiming();
        }
        g_stage->finish();
        if (!kWithGpu) {
            state.ResumeTiming();
        }
    }
    state.counters["triangles"] = static_cast<double>(g_stage->list().triangleCount());
    state.counters["commands"] = static_cast<double>(g_stage->commandCount());
    if (kWithRenderer) {
        // 0 when the renderer keeps its uploaded textures from frame to frame, as it should.
        state.counters["uploads"] = static_cast<double>(g_stage->uploadCount() - uploadsBefore);
    }
}

// Passes every result on to the console and keeps the times per frame of each benchmark's
// runs (one per repetition), to compare the two by their medians and their best runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const double n = static_cast<double>(run.iterations);
                Times& t = m_times[run.run_name.function_name];
                t.real.push_back(run.real_accumulated_time * 1e9 / n);
                t.cpu.push_back(run.cpu_accumulated_time * 1e9 / n);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const {
        for (const char* measure : kMeasures) {
            const auto renderer = m_times.find(std::string(measure) + "/" + kRendererWay);
            const auto direct = m_times.find(std::string(measure) + "/" + kDirectWay);
            if (renderer == m_times.end() || direct == m_times.end()) {
                continue;
            }
            const Times& r = renderer->second;
            const Times& d = direct->second;
            std::printf(
                "\n%s over %zu run(s), SdlDrawListRenderer / direct SDL_RenderGeometry, ns per frame:\n"
                "  median wall %.0f / %.0f = %.3f, cpu %.0f / %.0f = %.3f\n"
                "  best   wall %.0f / %.0f = %.3f, cpu %.0f / %.0f = %.3f\n",
                measure, r.real.size(), median(r.real), median(d.real), median(r.real) / median(d.real),
                median(r.cpu), median(d.cpu), median(r.cpu) / median(d.cpu), best(r.real), best(d.real),
                best(r.real) / best(d.real), best(r.cpu), best(d.cpu), best(r.cpu) / best(d.cpu));
        }
    }

private:
    struct Times {
        std::vector<double> real;
        std::vector<double> cpu;
    };

    // The fastest run is the one least disturbed by the rest of the machine.
    static double best(const std::vector<double>& values) {
        return *std::min_element(values.begin(), values.end());
    }

    static double median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    }

    std::map<std::string, Times> m_times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::printf("SdlRendererBench: skipped, no display (run it under Xvfb with DISPLAY and "
                    "SDL_VIDEODRIVER=x11)\n");
        return 0;
    }
    // No sound in a drawing benchmark.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto stage = std::make_unique<Stage>();
    std::string error;
    if (!stage->open(error)) {
        std::printf("SdlRendererBench: skipped, %s\n", error.c_str());
        return 0;
    }
    g_stage = stage.get();
    std::printf("renderer %s, window %dx%d, vsync off, %zu triangles in %zu commands\n",
                stage->rendererName().c_str(), kWindowWidth, kWindowHeight, stage->list().triangleCount(),
                stage->commandCount());

    using Bench = void (*)(benchmark::State&);
    const Bench frame[] = {BM_Draw<true, true>, BM_Draw<false, true>};
    const Bench submit[] = {BM_Draw<true, false>, BM_Draw<false, false>};
    const Bench* ways[] = {frame, submit};
    for (int m = 0; m < 2; ++m) {
        for (int w = 0; w < 2; ++w) {
            const std::string name = std::string(kMeasures[m]) + "/" + (w == 0 ? kRendererWay : kDirectWay);
            auto* bench =
                benchmark::RegisterBenchmark(name.c_str(), ways[m][w])->Unit(benchmark::kMicrosecond);
            if (m == 1) {
                // The untimed clear and wait cost far more than the timed part: fix the count, or
                // the library would run frames until the timed part alone fills its minimum time.
                bench->Iterations(kSubmitIterations);
            }
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    g_stage = nullptr;
    stage.reset();
    return 0;
}
