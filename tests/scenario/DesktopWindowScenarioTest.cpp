// The real `tuk` window on a private X server: F11 on, off and on again, with and without a
// window manager. Each step is photographed from the screen itself, so what is checked is what a
// player sees, not what the game believes it drew.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
// A 9:16 design area fitted to 1280 x 720 is 405 pixels wide, from x 437.5 to 842.5.
constexpr int kAreaLeft = 438;
constexpr int kAreaRight = 842;

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Geometry&) const = default;
};

class Screen {
public:
    explicit Screen(const fs::path& png) {
        if (SDL_Surface* loaded = IMG_Load(png.string().c_str())) {
            m_image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Screen() {
        if (m_image) {
            SDL_FreeSurface(m_image);
        }
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool isValid() const { return m_image && m_image->w == kScreenWidth && m_image->h == kScreenHeight; }
    // Something of the game (the bars and an empty screen are black).
    bool isLit(int x, int y) const {
        const auto* p = static_cast<const std::uint8_t*>(m_image->pixels) + y * m_image->pitch + x * 4;
        return p[0] + p[1] + p[2] > 30;
    }

private:
    SDL_Surface* m_image = nullptr;
};

class DesktopWindow : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tuk-desktop-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the session script; returns its output and fills the window geometry of each step.
    int runSession(std::map<int, Geometry>& geometry, std::string& output) {
        const std::string command = std::string(TUK_TEST_DATA_DIR) + "/desktop_session.sh " + TUK_EXECUTABLE +
                                    " " + m_dir.string() + " " + GetParam() +
                                    " --dev-run --window 360x640 --data-dir " + (m_dir / "data").string() +
                                    " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            return -1;
        }
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            output += buffer;
            std::istringstream line(buffer);
            std::string word;
            int step = 0;
            Geometry g;
            if (line >> word >> step >> g.x >> g.y >> g.width >> g.height && word == "geometry") {
                geometry[step] = g;
            }
        }
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path m_dir;
};

TEST_P(DesktopWindow, F11FillsTheScreenWithBarsAndComesBackTwice) {
    std::map<int, Geometry> geometry;
    std::string output;
    ASSERT_EQ(runSession(geometry, output), 0) << output;
    ASSERT_EQ(geometry.size(), 4u) << output;

    const Geometry windowed = geometry[0];
    EXPECT_EQ(windowed.width, 360);
    EXPECT_EQ(windowed.height, 640);
    EXPECT_EQ(geometry[2], windowed) << "back to the window it was";
    for (int step : {1, 3}) {
        EXPECT_EQ(geometry[step], (Geometry{0, 0, kScreenWidth, kScreenHeight})) << "step " << step;
        const Screen screen(m_dir / (std::to_string(step) + ".png"));
        ASSERT_TRUE(screen.isValid()) << step;
        // The picture spans the whole height in the middle, with black bars left and right.
        EXPECT_TRUE(screen.isLit(640, 3)) << "top, step " << step;
        EXPECT_TRUE(screen.isLit(640, kScreenHeight - 3)) << "bottom, step " << step;
        EXPECT_TRUE(screen.isLit(kAreaLeft + 3, 360)) << "left edge of the picture, step " << step;
        EXPECT_TRUE(screen.isLit(kAreaRight - 3, 360)) << "right edge of the picture, step " << step;
        for (int x : {5, kAreaLeft - 4, kAreaRight + 4, kScreenWidth - 5}) {
            EXPECT_FALSE(screen.isLit(x, 360)) << "bar at x " << x << ", step " << step;
        }
    }
    for (int step : {0, 2}) {
        const Screen screen(m_dir / (std::to_string(step) + ".png"));
        ASSERT_TRUE(screen.isValid()) << step;
        const Geometry& g = geometry[step];
        // The whole window shows the game, edge to edge; the screen beside it stays empty. (A
        // reparenting window manager may shift the reported place by its title bar, hence the
        // margins.)
        EXPECT_TRUE(screen.isLit(g.x + 6, g.y + g.height / 2)) << "window left, step " << step;
        EXPECT_TRUE(screen.isLit(g.x + g.width - 6, g.y + g.height / 2)) << "window right, step " << step;
        EXPECT_TRUE(screen.isLit(g.x + g.width / 2, g.y + 40)) << "window top, step " << step;
        EXPECT_TRUE(screen.isLit(g.x + g.width / 2, g.y + g.height - 40)) << "window bottom, step " << step;
        EXPECT_FALSE(screen.isLit(g.x + g.width + 40, g.y + g.height / 2))
            << "beside the window, step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, DesktopWindow, ::testing::Values("wm", "nowm"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param) == "wm" ? "WithWindowManager"
                                                                     : "WithoutWindowManager";
                         });

// Moved and resized, closed, launched again without --window: the window comes back as it was left.
TEST(DesktopWindowPlacement, TheNextLaunchOpensWhereTheWindowWasLeft) {
    const fs::path dir = fs::temp_directory_path() / ("tuk-placement-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string command = std::string(TUK_TEST_DATA_DIR) + "/window_placement.sh " + TUK_EXECUTABLE +
                                " " + dir.string() + " 2>&1";
    std::map<std::string, Geometry> geometry;
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
        std::istringstream line(buffer);
        std::string word, launch;
        Geometry g;
        if (line >> word >> launch >> g.x >> g.y >> g.width >> g.height && word == "geometry") {
            geometry[launch] = g;
        }
    }
    const int status = pclose(pipe);
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    ASSERT_EQ(geometry.size(), 2u) << output;
    EXPECT_EQ(geometry["first"], (Geometry{150, 60, 300, 600})) << output;
    EXPECT_EQ(geometry["second"], geometry["first"]) << output;
}

} // namespace
