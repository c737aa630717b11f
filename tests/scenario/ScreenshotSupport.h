#pragma once
// Pictures of the current frame for the scenario tests, rendered headless from the frame's draw
// list at half size (small enough for the repository). They go to the folder named by
// TUK_SCREENSHOT_DIR (how docs/screenshots is made), else to a folder of the test's own.

#include "engine/backends/sdl/SdlScreenshot.h"
#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace shots {

// TUK_SCREENSHOT_DIR when set, else `fallback`; made if missing.
inline std::string outputDir(const std::string& fallback) {
    const char* dir = std::getenv("TUK_SCREENSHOT_DIR");
    const std::string out = dir && *dir ? std::string(dir) : fallback;
    std::filesystem::create_directories(out);
    return out;
}

// Renders the current frame at half the design size, writes <dir>/<name>.png and returns its pixels.
inline std::vector<std::uint8_t> shoot(const std::string& dir, const std::string& name) {
    engine::Director* director = engine::Director::getInstance();
    director->render();
    const engine::Size design = director->getDesignSize();
    engine::SdlScreenshot shot(static_cast<int>(design.width / 2.f), static_cast<int>(design.height / 2.f));
    EXPECT_TRUE(shot.isValid());
    EXPECT_TRUE(shot.render(director->getDrawList(), design));
    EXPECT_TRUE(shot.savePng(dir + "/" + name + ".png")) << name;
    return shot.getPixels();
}

// Distinct colours among a sample of the pixels.
inline std::size_t colourCount(const std::vector<std::uint8_t>& rgba) {
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4 * 97) {
        colours.insert(rgba[i] | rgba[i + 1] << 8 | rgba[i + 2] << 16);
    }
    return colours.size();
}

// Share of pixels whose colour differs clearly between two pictures of the same size.
inline double changedShare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) {
        return 0.0;
    }
    std::size_t changed = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
        const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
        changed += d > 48;
    }
    return static_cast<double>(changed) / static_cast<double>(a.size() / 4);
}

} // namespace shots
