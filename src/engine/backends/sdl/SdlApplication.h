#pragma once
// The desktop backend: a resizable portrait window with an SDL renderer, the fixed-step frame
// loop, mouse/touch/keyboard/game-controller input and the background/foreground lifecycle.
// The design area is fitted into the window with bars around it; the window reopens at the size
// and place it was closed at (WindowPlacement); in the background the loop draws nothing and
// sleeps until an event comes.
// The delegate must outlive run().

#include "engine/core/ApplicationDelegate.h"
#include "engine/math/Size.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct WindowOptions {
    int width = 0; // 0: as when last closed, else fitted to the screen (about 85 % of its height, 9:16)
    int height = 0;
    bool fullscreen = false;
    bool vsync = true;
    std::int64_t maxFrames = -1; // stop after this many game steps (-1: run until closed)
    std::string screenshotPath;  // written at screenshotFrame (or the last frame)
    std::int64_t screenshotFrame = -1;
    // Once a second, log the frames presented and the game steps run in that second, with the
    // average and longest time between presents: how well the loop keeps its rate.
    bool fpsLog = false;
    // Called on the main thread right after each frame of the loop is presented (start-up
    // measurements hang on it), and right before it is presented: the frame's updates, draw list
    // and uploads are done, the GL driver's drawing and the swap are still to come.
    std::function<void()> onPresented;
    std::function<void()> beforePresent;
};

class SdlApplication {
public:
    SdlApplication(ApplicationDelegate& delegate, WindowOptions options);
    ~SdlApplication();
    SdlApplication(const SdlApplication&) = delete;
    SdlApplication& operator=(const SdlApplication&) = delete;

    // Opens the window and runs until it is closed or the director asks to end. Returns the
    // process exit code.
    int run();

private:
    struct Impl;
    Impl* m_impl;
};

} // namespace engine
