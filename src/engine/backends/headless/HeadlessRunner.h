#pragma once
// Runs the application without a window or sound device: frames are stepped as fast as the
// CPU allows, each exactly one frame interval of game time, so a headless run gives the same
// results as a windowed one. A screenshot writer (the SDL software renderer on desktop) can
// save the draw list of one frame as a PNG. Nothing is drawn otherwise, so background loads of
// pictures do not decode them while it runs (TextureCache::setBackgroundDecoding); a screenshot
// decodes what it draws.

#include "engine/core/ApplicationDelegate.h"
#include "engine/math/Size.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct HeadlessOptions {
    std::int64_t maxFrames = 600;      // -1: until the director asks to end
    std::string screenshotPath;        // empty: none
    std::int64_t screenshotFrame = -1; // -1: the last frame
    int screenshotWidth = 720;
    int screenshotHeight = 1280;
    std::function<void()> onFrame; // after each frame's update, when set
};

class HeadlessRunner {
public:
    using ScreenshotWriter =
        std::function<bool(const DrawList&, Size designSize, int width, int height, const std::string& path)>;

    HeadlessRunner(ApplicationDelegate& delegate, HeadlessOptions options, ScreenshotWriter writer = {});

    // Returns the process exit code (non-zero when the launch or the screenshot failed).
    int run();
    std::int64_t getFramesRun() const { return m_frames; }

private:
    ApplicationDelegate& m_delegate;
    HeadlessOptions m_options;
    ScreenshotWriter m_writer;
    std::int64_t m_frames = 0;
};

} // namespace engine
