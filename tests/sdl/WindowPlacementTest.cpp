/*
 * Checks that a window's place survives from one launch to the next through the stored settings,
 * and that a place which no longer fits the displays is refused. A test saves a WindowPlacement,
 * drops the Settings singleton and loads the placement back against a list of display rectangles.
 * The fixture points the writable path at a temporary folder before each test and ends the
 * singletons afterwards.
 */
#include "engine/backends/sdl/WindowPlacement.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"

#include "support/TempDataDir.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Settings;
using engine::WindowPlacement;

class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance()->setWritablePath(m_dir.path()); }
    void TearDown() override {
        Settings::destroyInstance();
        engine::FileUtils::destroyInstance();
    }
    // Another launch: the settings are read again from the file.
    static void relaunch() { Settings::destroyInstance(); }

    // Lives from before SetUp() until after TearDown(), so the folder outlasts the singletons that
    // use it.
    tuk_test::TempDataDir m_dir{"tuk-window"};
    const std::vector<Rect> m_oneScreen{Rect(0.f, 0.f, 1920.f, 1080.f)};
};

TEST_F(WindowPlacementTest, TheNextLaunchOpensWhereTheWindowWasLeft) {
    EXPECT_FALSE(WindowPlacement::load(m_oneScreen)) << "nothing stored on a first launch";
    ASSERT_TRUE((WindowPlacement{700, 120, 450, 800}.save()));
    relaunch();
    const std::optional<WindowPlacement> back = WindowPlacement::load(m_oneScreen);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, 700);
    EXPECT_EQ(back->y, 120);
    EXPECT_EQ(back->width, 450);
    EXPECT_EQ(back->height, 800);
}

TEST_F(WindowPlacementTest, APlaceNoLongerOnAnyDisplayIsNotReused) {
    const std::vector<Rect> twoScreens{Rect(0.f, 0.f, 1920.f, 1080.f), Rect(1920.f, 0.f, 1280.f, 1024.f)};
    struct Case {
        WindowPlacement placement;
        const std::vector<Rect>* displays;
        bool usable;
        const char* why;
    };
    // The left-edge rows lie on either side of the limit: x -400 leaves 50 of 450 pixels on screen
    // and is refused, x -300 leaves 150 and is accepted.
    const Case cases[] = {
        {{2200, 100, 450, 800}, &twoScreens, true, "on the second display"},
        {{2200, 100, 450, 800}, &m_oneScreen, false, "the second display is gone"},
        {{1900, 100, 450, 800}, &m_oneScreen, false, "only a sliver left on screen"},
        {{-400, 100, 450, 800}, &m_oneScreen, false, "mostly off the left edge"},
        {{-300, 100, 450, 800}, &m_oneScreen, true, "half on screen"},
        {{0, 0, 450, 2000}, &m_oneScreen, false, "taller than the display"},
        {{10, 10, 40, 60}, &m_oneScreen, false, "too small to play"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.placement.isUsableOn(*c.displays), c.usable) << c.why;
        // Saving succeeds for unusable places too; the refusal comes at load, which is given the
        // displays of the moment.
        ASSERT_TRUE(c.placement.save());
        relaunch();
        EXPECT_EQ(WindowPlacement::load(*c.displays).has_value(), c.usable) << c.why;
    }
}

} // namespace
