// What a frame of the game costs the CPU in a real window over bare SDL: the developer run in a
// lasting fever with the dark cloud low, drawn into a real window's renderer ("opengl" driver,
// vsync off). One way is the game's: (a winning tap,) the update, the draw list and
// SdlDrawListRenderer's submission; the other hands the triangles of the same frame straight to
// SDL_RenderGeometry (vertices converted, pictures uploaded, clips and blend modes worked out
// beforehand). Both are timed up to SDL_RenderFlush, when SDL has handed its batch to the driver.
//
// The figure is the main thread's CPU time (CLOCK_THREAD_CPUTIME_ID), not the wall clock: the
// machine is shared and llvmpipe's rasterising threads share the pinned core, so wall time
// would count whoever else ran meanwhile. The clear is sent and the wait for the (software) GPU
// is done with the clock stopped, so the rasterising is not in either way's figure; the
// driver's own work on the calling thread (state, vertex set-up) is, in both. Pinned to one
// core, llvmpipe rasterises on this very thread during the wait, so every frame starts with
// caches the rasteriser has just gone through: a tap's code path (run once per tap) costs
// several times what it costs headless (GameViewBench). Each iteration
// draws both ways, one after the other, in alternating order, so they see the same machine;
// each repetition reports its ratio (game / direct), and the end prints the ratios' median and
// the best. The goal is <= 1.25.
//
// Needs a display; under Xvfb:
//   Xvfb :98 -screen 0 1280x1024x24 &
//   DISPLAY=:98 SDL_VIDEODRIVER=x11 taskset -c 3 build/release/bench/SdlRendererBench
//       --benchmark_repetitions=9
// Exits non-zero, saying why, when it cannot run (no display, no opengl driver, no run, a tap
// that did not score).
#include "BenchRun.h"
#include "LoudReporter.h"
#include "ThreadClock.h"

#include "engine/backends/sdl/SdlDrawListRenderer.h"
#include "engine/core/Director.h"
#include "engine/render/DrawList.h"
#include "rules/GameManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// Where a game frame's CPU time goes: the tap's handling, the update, the draw list's building
// (the tree's visit) and the submission (SdlDrawListRenderer and SDL up to the flush).
struct Segments {
    double tap = 0.0;
    double update = 0.0;
    double drawList = 0.0;
    double submission = 0.0;
};

// The window, its renderer and the fever run, shared by every benchmark.
class Stage {
public:
    ~Stage() {
        for (auto& [key, uploaded] : m_textures) {
            SDL_DestroyTexture(uploaded.texture);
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
        // Both frames are captured as the game draws them once its pictures are in: the first
        // draw decodes and uploads them, and a picture's one-colour regions (drawn as solid
        // quads) are only known from then on, so the idle frame is captured from the second.
        for (int i = 0; i < 2; ++i) {
            if (!drawFrame(false, error)) {
                return false;
            }
        }
        m_idle = capture(error);
        if (!drawFrame(true, error)) {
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
    std::size_t uploadedTextureCount() const { return m_drawer->getUploadedTextureCount(); }

    // The game's way: (a winning tap,) one update and draw list, SdlDrawListRenderer. Cleared
    // before and waited for after, outside the returned CPU seconds. False with the reason in
    // `error` when nothing was drawn or the tap did not score.
    // With `segments`, the frame's CPU seconds are added to it part by part.
    bool drawFrame(bool tap, std::string& error, double* seconds = nullptr, Segments* segments = nullptr) {
        clear();
        const double start = bench::threadSeconds();
        if (tap && !Run::tapToScore(error)) {
            return false;
        }
        const double tapped = bench::threadSeconds();
        Director* director = Director::getInstance();
        // Director::stepFrame, in its two halves.
        director->update(director->getAnimationInterval());
        const double updated = bench::threadSeconds();
        director->render();
        const double listed = bench::threadSeconds();
        const bool drawn = m_drawer->render(director->getDrawList(), director->getDesignSize());
        SDL_RenderFlush(m_renderer);
        const double end = bench::threadSeconds();
        finish();
        if (seconds) {
            *seconds = end - start;
        }
        if (segments) {
            segments->tap += tapped - start;
            segments->update += updated - tapped;
            segments->drawList += listed - updated;
            segments->submission += end - listed;
        }
        if (!drawn) {
            error = "SdlDrawListRenderer drew nothing";
        }
        return drawn;
    }

    double drawDirect(const DirectFrame& frame) {
        clear();
        const double start = bench::threadSeconds();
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
        const double end = bench::threadSeconds();
        finish();
        return end - start;
    }

private:
    // Sent to the driver before the clock starts: the frame's own commands are what is timed.
    void clear() {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        SDL_RenderFlush(m_renderer);
    }

    // Reading a pixel back waits until the GPU has drawn everything queued before it.
    void finish() {
        const SDL_Rect one{kWindowWidth / 2, kWindowHeight / 2, 1, 1};
        std::uint32_t pixel = 0;
        SDL_RenderReadPixels(m_renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }

    // The picture uploaded for this bench, and whether it is opaque.
    struct DirectTexture {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
    };

    DirectTexture textureFor(const Texture* texture, DrawEffect effect) {
        const auto key = std::make_pair(texture->getId(), effect == DrawEffect::Greyscale);
        if (auto it = m_textures.find(key); it != m_textures.end()) {
            return it->second;
        }
        DirectTexture uploaded;
        uploaded.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             texture->getPixelsWide(), texture->getPixelsHigh());
        if (uploaded.texture) {
            const std::vector<std::uint8_t> pixels =
                key.second ? SdlDrawListRenderer::greyscalePixels(texture->getPixels())
                           : texture->getPixels();
            SDL_UpdateTexture(uploaded.texture, nullptr, pixels.data(), texture->getPixelsWide() * 4);
            uploaded.opaque = SdlDrawListRenderer::isOpaque(pixels);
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
            bool pictureOpaque = true;
            if (cmd.texture) {
                const DirectTexture uploaded = textureFor(cmd.texture, cmd.effect);
                if (!uploaded.texture) {
                    error = "cannot upload a texture: " + std::string(SDL_GetError());
                    return {};
                }
                out.texture = uploaded.texture;
                pictureOpaque = uploaded.opaque;
            }
            // The blend mode the game's renderer submits the command with, so that both ways
            // put the driver in the same states.
            const auto [low, high] = std::minmax_element(indices.begin() + cmd.firstIndex,
                                                         indices.begin() + cmd.firstIndex + cmd.indexCount);
            out.blend = SdlDrawListRenderer::toSdlBlendMode(SdlDrawListRenderer::blendToSubmit(
                cmd.blend, pictureOpaque, vertices.data() + *low, vertices.data() + *high + 1));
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
    std::map<std::pair<std::uint64_t, bool>, DirectTexture> m_textures;
    DirectFrame m_idle;
    DirectFrame m_tap;
};

Stage* g_stage = nullptr;

// Both ways, one after the other in alternating order; the game's CPU time is the benchmark's
// time, the direct way's and the ratio of the sums are counters. A tap frame is followed by the
// game's frames until the next tap, untimed.
template <bool kTap> void BM_FeverFrame(benchmark::State& state) {
    const DirectFrame& frame = kTap ? g_stage->tapFrame() : g_stage->idleFrame();
    const std::uint64_t uploadsBefore = g_stage->uploadCount();
    double game = 0.0;
    double direct = 0.0;
    Segments segments;
    bool gameFirst = true;
    std::string error;
    for (auto _ : state) {
        double seconds = 0.0;
        if (!gameFirst) {
            direct += g_stage->drawDirect(frame);
        }
        if (!g_stage->drawFrame(kTap, error, &seconds, &segments)) {
            state.SkipWithError(error.c_str());
            break;
        }
        game += seconds;
        if (gameFirst) {
            direct += g_stage->drawDirect(frame);
        }
        gameFirst = !gameFirst;
        state.SetIterationTime(seconds);
        if (kTap) {
            Run::lowerTheCloud();
        }
        for (int i = 1; kTap && i < bench::kFramesPerTap; ++i) {
            if (!g_stage->drawFrame(false, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
        }
        if (!error.empty()) {
            break;
        }
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["direct_us"] = direct / n * 1e6;
    state.counters["ratio"] = direct > 0.0 ? game / direct : 0.0;
    if (kTap) {
        state.counters["tap_us"] = segments.tap / n * 1e6;
    }
    state.counters["update_us"] = segments.update / n * 1e6;
    state.counters["list_us"] = segments.drawList / n * 1e6;
    state.counters["submit_us"] = segments.submission / n * 1e6;
    state.counters["uploads_per_frame"] =
        static_cast<double>(g_stage->uploadCount() - uploadsBefore) / (n * (kTap ? bench::kFramesPerTap : 1));
    state.counters["commands"] = static_cast<double>(frame.size());
    state.counters["textures"] = static_cast<double>(g_stage->uploadedTextureCount());
}

// Passes every result on and keeps each repetition's ratio, to print their median and best.
class RatioReporter : public bench::LoudReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) {
                continue;
            }
            const auto ratio = run.counters.find("ratio");
            const auto direct = run.counters.find("direct_us");
            if (ratio != run.counters.end() && direct != run.counters.end()) {
                Measure& m = m_measures[run.run_name.function_name];
                m.ratios.push_back(ratio->second.value);
                m.gameMicros.push_back(run.real_accumulated_time * 1e6 / static_cast<double>(run.iterations));
                m.directMicros.push_back(direct->second.value);
                for (const char* segment : kSegmentCounters) {
                    if (const auto it = run.counters.find(segment); it != run.counters.end()) {
                        m.segmentMicros[segment].push_back(it->second.value);
                    }
                }
            }
        }
        LoudReporter::ReportRuns(runs);
    }

    void printRatios() const {
        for (const auto& [name, m] : m_measures) {
            std::printf("\n%s over %zu run(s), game frame / direct SDL_RenderGeometry, main-thread CPU per "
                        "frame:\n  median %.1f / %.1f us = %.3f (median of the runs' ratios), best ratio %.3f\n",
                        name.c_str(), m.ratios.size(), median(m.gameMicros), median(m.directMicros),
                        median(m.ratios), *std::min_element(m.ratios.begin(), m.ratios.end()));
            std::printf("  game frame's parts (medians):");
            for (const char* segment : kSegmentCounters) {
                if (const auto it = m.segmentMicros.find(segment); it != m.segmentMicros.end()) {
                    std::printf(" %s %.1f", segment, median(it->second));
                }
            }
            std::printf("\n");
        }
    }

private:
    struct Measure {
        std::vector<double> ratios;
        std::vector<double> gameMicros;
        std::vector<double> directMicros;
        std::map<std::string, std::vector<double>> segmentMicros;
    };
    static constexpr const char* kSegmentCounters[] = {"tap_us", "update_us", "list_us", "submit_us"};

    static double median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    }

    std::map<std::string, Measure> m_measures;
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

    // Each frame waits for llvmpipe outside the clock, which the library would not count: a
    // fixed number of frames keeps a run to seconds.
    benchmark::RegisterBenchmark("BM_FeverIdleFrame", BM_FeverFrame<false>)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(kIdleFrames);
    benchmark::RegisterBenchmark("BM_FeverTapFrame", BM_FeverFrame<true>)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(kTapFrames);
    RatioReporter reporter;
    const int result = bench::runBenchmarks(argc, argv, reporter);
    reporter.printRatios();
    g_stage = nullptr;
    stage.reset();
    return result;
}
