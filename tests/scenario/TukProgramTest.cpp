// Runs the real `tuk` program as a player's shell would.

#include "support/ProgramRun.h"
#include "support/TempDataDir.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The arguments are pasted in as one string, so a caller quotes for itself, as the '' case below
// does to pass an empty folder name.
ProgramRun runTuk(const std::string& args) {
    return ProgramRun::of(std::string(TUK_EXECUTABLE) + " " + args);
}

class TukProgram : public ::testing::Test {
protected:
    // Has to stay above m_dir: members are initialised in the order they are declared, and m_dir
    // copies its path out of this one.
    tuk_test::TempDataDir m_temp{"tuk-program"};
    fs::path m_dir{m_temp.path()};
};

TEST_F(TukProgram, HeadlessScreenshotShowsTheScene) {
    const fs::path png = m_dir / "out.png";
    const ProgramRun r = runTuk("--headless --dev-scene --frames 120 --data-dir " + (m_dir / "data").string() +
                            " --screenshot " + png.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The format of a loaded picture depends on the file. This one puts the bytes in memory as
    // red, green, blue, alpha on a little-endian machine, the order that pixel() reads.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 720);
    EXPECT_EQ(image->h, 1280);

    // Rows are found by pitch, the row length in bytes, since it may be larger than 4 times the
    // width. Alpha is left out.
    auto pixel = [&](int x, int y) {
        const auto* p = static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Not blank: the picture holds many different colours.
    std::set<std::array<int, 3>> colours;
    // Every 16th pixel each way is enough: 45 columns by 80 rows, 3600 samples of a 720 by 1280
    // picture.
    for (int y = 0; y < image->h; y += 16) {
        for (int x = 0; x < image->w; x += 16) {
            colours.insert(pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 8u);
    // A known pixel: the left end of the developer scene's progress bar (top-left origin), which
    // after 120 frames is filled with its orange start colour.
    const auto bar = pixel(135, 260);
    // Much red with little blue passes as orange; wide limits leave room for small drawing
    // differences.
    EXPECT_GT(bar[0], 200);
    EXPECT_LT(bar[2], 100);
    SDL_FreeSurface(image);
}

TEST_F(TukProgram, BadFlagsExitWithTwoAndSayWhy) {
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--no-such-flag", "unknown option"},
        {"--frames many", "--frames"},
        {"--window 12", "--window"},
        {"--headless --assets /no/such/folder", "--assets"},
        {"--headless --assets ''", "--assets"},
        {"--headless --frames 5 --screenshot /no/such/folder/out.png", "--screenshot"},
    };
    // Each case has to name the option at fault, so the exit code alone does not pass.
    for (const auto& c : cases) {
        const ProgramRun r = runTuk(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // One line that points to --help, not the whole usage text.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_NE(r.output.find("--help"), std::string::npos) << r.output;
    }
}

TEST_F(TukProgram, ARelativeDataFolderIsTakenFromWhereTheProgramStarts) {
    const fs::path xdg = m_dir / "xdg";
    // The cd happens in the shell that std::system starts, so the test's own working folder stays
    // as it is. TUK_EXECUTABLE must still resolve after that cd.
    const std::string command = "cd " + m_dir.string() + " && XDG_DATA_HOME=" + xdg.string() +
                                " SDL_AUDIODRIVER=dummy " + TUK_EXECUTABLE +
                                " --headless --frames 30 --data-dir d > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The folder is resolved once. A d/d would mean it was applied a second time from inside the
    // data folder, and xdg/tuk/d that it was taken from the user's data folder.
    EXPECT_TRUE(fs::exists(m_dir / "d" / "settings.json"));
    EXPECT_FALSE(fs::exists(m_dir / "d" / "d"));
    EXPECT_FALSE(fs::exists(xdg / "tuk" / "d"));
}

TEST_F(TukProgram, HelpListsTheFlags) {
    const ProgramRun r = runTuk("--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* flag :
         {"--headless", "--frames", "--seed", "--screenshot", "--data-dir", "--window", "--fullscreen"}) {
        EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
    }
}

} // namespace
