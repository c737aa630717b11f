#include "engine/backends/sdl/SdlApplication.h"

#include "engine/backends/sdl/SdlDeviceBackend.h"
#include "engine/backends/sdl/SdlDrawListRenderer.h"
#include "engine/backends/sdl/SdlKeys.h"
#include "engine/backends/sdl/SdlScreenshot.h"
#include "engine/backends/sdl/SdlX11Window.h"
#include "engine/backends/sdl/WindowPlacement.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FixedStepper.h"
#include "engine/platform/Device.h"

#include <SDL.h>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
namespace {

constexpr int kMouseTouchId = 0;

// While the game is in the background the loop sleeps in the event queue; it wakes this often
// anyway, so an end asked for from elsewhere is seen.
constexpr int kBackgroundWaitMs = 250;

std::vector<Rect> displayBounds() {
    std::vector<Rect> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(i, &r) == 0) {
            displays.emplace_back(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                                  static_cast<float>(r.h));
        }
    }
    return displays;
}

// The bounds of the display the window is on; empty when SDL cannot tell.
SDL_Rect displayOf(SDL_Window* window) {
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &bounds) != 0) {
        return SDL_Rect{0, 0, 0, 0};
    }
    return bounds;
}

// Portrait 9:16 at about 85 % of the usable screen height.
void defaultWindowSize(int& w, int& h) {
    SDL_Rect usable{0, 0, 1280, 800};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        SDL_GetDisplayBounds(0, &usable);
    }
    h = std::max(320, static_cast<int>(usable.h * 0.85));
    w = h * 9 / 16;
}

// Counts presents and game steps over windows of at least one second and logs each window:
// the displayed rate can follow the display while the step rate must stay at 60. Steps are whole,
// so one window may hold a step more or less than the next; the rate since the start evens that out.
class FrameRateMeter {
public:
    explicit FrameRateMeter(Uint64 start) : m_start(start), m_windowStart(start), m_lastPresent(start) {}

    void presented(Uint64 now, int steps) {
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        m_longest = std::max(m_longest, static_cast<double>(now - m_lastPresent) / frequency);
        m_lastPresent = now;
        ++m_frames;
        m_steps += steps;
        m_totalSteps += steps;
        const double span = static_cast<double>(now - m_windowStart) / frequency;
        if (span < 1.0) {
            return;
        }
        const double sinceStart = static_cast<double>(now - m_start) / frequency;
        Log::info("fps: %.1f frames/s shown, %.1f game steps/s (%.2f since start), frame time avg %.2f ms, "
                  "max %.2f ms",
                  m_frames / span, m_steps / span, static_cast<double>(m_totalSteps) / sinceStart,
                  span * 1000.0 / m_frames, m_longest * 1000.0);
        m_windowStart = now;
        m_frames = 0;
        m_steps = 0;
        m_longest = 0.0;
    }

private:
    Uint64 m_start;
    Uint64 m_windowStart;
    Uint64 m_lastPresent;
    int m_frames = 0;
    int m_steps = 0;
    std::int64_t m_totalSteps = 0;
    double m_longest = 0.0;
};

} // namespace

struct SdlApplication::Impl {
    ApplicationDelegate& delegate;
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawListRenderer> drawer;
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    std::map<SDL_FingerID, int> fingerIds;
    int nextFingerId = 1;
    bool mouseDown = false;
    bool inBackground = false;
    bool fullscreen = false;
    bool controllersStarted = false;
    // The last size and place of the window while it was not fullscreen: what the next launch opens.
    WindowPlacement windowed;

    Impl(ApplicationDelegate& d, WindowOptions o) : delegate(d), options(std::move(o)) {}

    Director* director() { return Director::getInstance(); }

    // Reads the drawable size again and makes the renderer draw over all of it. Called after
    // every size event and fullscreen change, and whenever a frame finds the size changed
    // (without a window manager a size change may come without its event).
    void updateFrameSize() {
        int pw = 0, ph = 0;
        if (SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0 || pw <= 0 || ph <= 0) {
            return;
        }
        SDL_RenderSetViewport(renderer, nullptr);
        director()->setFrameSize(Size(static_cast<float>(pw), static_cast<float>(ph)));
    }

    void updateFrameSizeIfChanged() {
        int pw = 0, ph = 0;
        if (SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0) {
            return;
        }
        const Size frame = director()->getFrameSize();
        if (static_cast<float>(pw) != frame.width || static_cast<float>(ph) != frame.height) {
            updateFrameSize();
        }
    }

    void rememberWindowedPlacement() {
        if ((SDL_GetWindowFlags(window) &
             (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) {
            return;
        }
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.width, &windowed.height);
    }

    // Window coordinates (points, y down) to drawable pixels: they differ on high-density screens.
    Vec2 toPixels(float wx, float wy) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        const Size frame = director()->getFrameSize();
        return {wx * frame.width / static_cast<float>(std::max(ww, 1)),
                wy * frame.height / static_cast<float>(std::max(wh, 1))};
    }

    // A touch goes down only on the design area: in the bars it goes nowhere. Once down it
    // follows the finger anywhere, so its listener always hears it end.
    void queueTouch(int id, Vec2 windowPoint, int phase) {
        const Vec2 pixel = toPixels(windowPoint.x, windowPoint.y);
        const Vec2 at = director()->convertWindowToDesign(pixel);
        static constexpr InputEvent::Kind kinds[] = {
            InputEvent::Kind::TouchBegan, InputEvent::Kind::TouchMoved, InputEvent::Kind::TouchEnded,
            InputEvent::Kind::TouchCancelled};
        director()->queueInput(InputEvent::touch(kinds[phase < 0 || phase > 3 ? 3 : phase], id, at));
    }

    bool isInDesignArea(Vec2 windowPoint) {
        return director()->isInDesignArea(toPixels(windowPoint.x, windowPoint.y));
    }

    void queueKey(KeyCode key, bool pressed) {
        if (key == KeyCode::None) {
            return;
        }
        director()->queueInput(InputEvent::keyEvent(pressed, key));
    }

    // Screenshots come from the software renderer at the window's pixel size, so they show
    // exactly what the draw list holds whatever the GPU does.
    bool saveScreenshot() {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        const bool ok = !SdlScreenshot::capture(director()->getDrawList(), director()->getDesignSize(), pw,
                                                ph, options.screenshotPath)
                             .empty();
        if (ok) {
            Log::info("screenshot written to %s", options.screenshotPath.c_str());
        }
        return ok;
    }

    // The desktop-sized fullscreen: no video mode change, the window covers its display. With
    // no window manager to carry that out, the window is placed directly.
    void toggleFullscreen() {
        if (!fullscreen) {
            rememberWindowedPlacement();
        }
        const bool managed = hasWindowManager(window);
        const SDL_Rect display = displayOf(window);
        if (SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            Log::warning("cannot switch fullscreen: %s", SDL_GetError());
            return;
        }
        fullscreen = !fullscreen;
        if (fullscreen && !managed) {
            placeUnmanagedWindow(window, display);
        } else if (!fullscreen && windowed.width > 0) {
            SDL_SetWindowSize(window, windowed.width, windowed.height);
            SDL_SetWindowPosition(window, windowed.x, windowed.y);
            if (!managed) {
                placeUnmanagedWindow(window,
                                     SDL_Rect{windowed.x, windowed.y, windowed.width, windowed.height});
            }
        }
        updateFrameSize();
    }

    // Opening the joysticks and reading SDL's controller mappings takes a millisecond or two
    // that the first frame need not wait for; pads already plugged in arrive as added-device
    // events on the next frame. Without the subsystem the game is played without pads.
    void startControllers() {
        controllersStarted = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::warning("no game controllers: %s", SDL_GetError());
        }
    }

    // One picture of the current state: the loop's own, and a repaint while in the background.
    void present() {
        director()->render();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        (void)drawer->render(director()->getDrawList(), director()->getDesignSize());
    }

    void enterBackground() {
        if (!inBackground) {
            inBackground = true;
            delegate.applicationDidEnterBackground();
        }
    }

    void enterForeground() {
        if (inBackground) {
            inBackground = false;
            delegate.applicationWillEnterForeground();
        }
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            director()->end();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The GPU lost our textures: upload again, and tell whoever keeps render targets.
            drawer->releaseTextures();
            director()->getEventDispatcher()->dispatchCustomEvent(EventDispatcher::kRendererRecreatedEvent);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                updateFrameSize();
                if (!fullscreen) {
                    rememberWindowedPlacement();
                }
                break;
            case SDL_WINDOWEVENT_MOVED:
                if (!fullscreen) {
                    rememberWindowedPlacement();
                }
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                // In the background nothing is drawn each frame; a window shown again gets the
                // last picture back at once.
                if (inBackground) {
                    present();
                    SDL_RenderPresent(renderer);
                }
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                enterBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                enterForeground();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                const Vec2 at(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                if (isInDesignArea(at)) {
                    mouseDown = true;
                    queueTouch(kMouseTouchId, at, 0);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown && e.motion.which != SDL_TOUCH_MOUSEID) {
                queueTouch(kMouseTouchId,
                           Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 1);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (mouseDown && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                mouseDown = false;
                queueTouch(kMouseTouchId,
                           Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 2);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are normalised to the window.
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window, &ww, &wh);
            const Vec2 at(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
            if (e.type == SDL_FINGERDOWN) {
                if (!isInDesignArea(at)) {
                    break;
                }
                const int id = nextFingerId++;
                fingerIds[e.tfinger.fingerId] = id;
                queueTouch(id, at, 0);
            } else if (auto it = fingerIds.find(e.tfinger.fingerId); it != fingerIds.end()) {
                queueTouch(it->second, at, e.type == SDL_FINGERMOTION ? 1 : 2);
                if (e.type == SDL_FINGERUP) {
                    fingerIds.erase(it);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11) {
                if (!e.key.repeat) {
                    toggleFullscreen();
                }
                break;
            }
            if (!e.key.repeat) {
                queueKey(keyCodeFromSdlKey(e.key.keysym.sym), true);
            }
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym != SDLK_F11) {
                queueKey(keyCodeFromSdlKey(e.key.keysym.sym), false);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers.find(e.cdevice.which); it != controllers.end()) {
                SDL_GameControllerClose(it->second);
                controllers.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            queueKey(keyCodeFromSdlControllerButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
        }
    }
};

SdlApplication::SdlApplication(ApplicationDelegate& delegate, WindowOptions options)
    : m_impl(new Impl(delegate, std::move(options))) {}

SdlApplication::~SdlApplication() {
    Device::setBackend(nullptr); // the window's device goes with it
    for (auto& [id, pad] : m_impl->controllers) {
        SDL_GameControllerClose(pad);
    }
    m_impl->drawer.reset();
    if (m_impl->renderer) {
        SDL_DestroyRenderer(m_impl->renderer);
    }
    if (m_impl->window) {
        SDL_DestroyWindow(m_impl->window);
    }
    delete m_impl;
}

int SdlApplication::run() {
    Impl& s = *m_impl;
    // Game controllers start after the first frame is shown (startControllers).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error("cannot start the window system: %s", SDL_GetError());
        return 1;
    }
    int w = s.options.width, h = s.options.height;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (w <= 0 || h <= 0) {
        if (const std::optional<WindowPlacement> stored = WindowPlacement::load(displayBounds())) {
            w = stored->width;
            h = stored->height;
            x = stored->x;
            y = stored->y;
        } else {
            defaultWindowSize(w, h);
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        s.fullscreen = true;
    }
    s.window = SDL_CreateWindow("TUK", x, y, w, h, flags);
    if (!s.window) {
        Log::error("cannot open the window: %s", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (s.options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    s.renderer = SDL_CreateRenderer(s.window, -1, rendererFlags);
    if (!s.renderer) {
        Log::warning("no accelerated renderer (%s); using the software renderer", SDL_GetError());
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!s.renderer) {
        Log::error("cannot create a renderer: %s", SDL_GetError());
        return 1;
    }
    s.drawer = std::make_unique<SdlDrawListRenderer>(s.renderer);
    s.drawer->setUploadAhead(true);
    s.drawer->setWarmUp(true);
    if (s.fullscreen && !hasWindowManager(s.window)) {
        placeUnmanagedWindow(s.window, displayOf(s.window));
    }
    s.updateFrameSize();
    if (!s.fullscreen) {
        s.rememberWindowedPlacement();
    } else {
        s.windowed = WindowPlacement{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h};
    }
    if (s.options.fpsLog) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(s.renderer, &info) == 0) {
            Log::info("fps: renderer %s, vsync %s", info.name,
                      (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? "on" : "off");
        }
    }

    Device::setBackend(std::make_shared<SdlDeviceBackend>());
    if (!s.delegate.applicationDidFinishLaunching()) {
        return 1;
    }

    Director* director = Director::getInstance();
    FixedStepper stepper(director->getAnimationInterval());
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    std::int64_t steps = 0;
    bool screenshotDone = s.options.screenshotPath.empty();
    std::optional<FrameRateMeter> meter;
    if (s.options.fpsLog) {
        meter.emplace(last);
    }

    while (!director->isEndRequested()) {
        SDL_Event e;
        if (s.inBackground && director->isAnimationStopped()) {
            // Hidden or in the background: nothing to step or draw, so sleep until an event.
            if (SDL_WaitEventTimeout(&e, kBackgroundWaitMs) != 0) {
                s.handle(e);
            }
            stepper.reset();
            last = SDL_GetPerformanceCounter();
            continue;
        }
        while (SDL_PollEvent(&e)) {
            s.handle(e);
        }
        s.updateFrameSizeIfChanged();
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / frequency;
        last = now;
        stepper.setStep(director->getAnimationInterval());
        int due = stepper.advance(elapsed);
        // The first frame presented shows the scene: its first update installs it.
        if (steps == 0) {
            due = std::max(due, 1);
        }
        if (director->isAnimationStopped()) {
            due = 0;
            SDL_Delay(16); // stopped loop: wait for the window to come back without spinning
        }
        int stepped = 0;
        for (int i = 0; i < due && !director->isEndRequested(); ++i) {
            director->update(static_cast<float>(stepper.getStep()));
            ++steps;
            ++stepped;
            if (s.options.maxFrames >= 0 && steps >= s.options.maxFrames) {
                director->end();
            }
        }
        if (stepped == 0) {
            director->dispatchInput(); // a tap answered on this frame, not the next one with a step
        }
        s.present();
        if (!screenshotDone && s.options.screenshotFrame >= 0 && steps >= s.options.screenshotFrame) {
            screenshotDone = s.saveScreenshot();
        }
        if (s.options.beforePresent) {
            s.options.beforePresent();
        }
        SDL_RenderPresent(s.renderer);
        if (meter) {
            meter->presented(SDL_GetPerformanceCounter(), stepped);
        }
        if (s.options.onPresented) {
            s.options.onPresented();
        }
        if (!s.controllersStarted) {
            s.startControllers();
        }
        if (!s.options.vsync) {
            SDL_Delay(1);
        }
    }
    // A window launched fullscreen and never shown as a window has no place of its own to keep.
    const bool placed = s.windowed.width > 0 && s.windowed.x != SDL_WINDOWPOS_CENTERED;
    if (placed && !s.windowed.save()) {
        Log::warning("the window's size and place could not be stored");
    }
    if (!screenshotDone) {
        director->render();
        if (!s.saveScreenshot()) {
            return 1;
        }
    }
    return 0;
}

} // namespace engine
