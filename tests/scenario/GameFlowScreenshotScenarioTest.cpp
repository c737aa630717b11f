// Pictures of the game from launch: the splash with the logo and with a saying, the title on a
// phone- and a pad-shaped window, a run with its pause button, and the end of a run with the
// menus back. How docs/screenshots is made:
// TUK_SCREENSHOT_DIR=docs/screenshots build/dev/tests/tuk_tests_scenario --gtest_filter='*Screenshot*'

#include "GameFlowScenarioSupport.h"
#include "ScreenshotSupport.h"

#include "app/SplashScene.h"

using namespace flow;

namespace {

class FlowScreenshots : public GameFlow {
protected:
    void SetUp() override {
        GameFlow::SetUp();
        m_out = shots::outputDir(m_dir + "/shots");
    }
    std::vector<std::uint8_t> shoot(const std::string& name) { return shots::shoot(m_out, name); }

    std::string m_out;
};

TEST_F(FlowScreenshots, SplashTitleARunAndItsEnd) {
    launch();
    stepFrames(framesFor(2.f)); // the logo half-way
    ASSERT_TRUE(sceneAs<SplashScene>() && sceneAs<SplashScene>()->isLogoMode());
    const auto logo = shoot("splash_logo");

    clock().advanceSeconds(5 * 60);
    relaunch();
    stepFrames(framesFor(3.f)); // text and author in
    ASSERT_TRUE(sceneAs<SplashScene>() && !sceneAs<SplashScene>()->isLogoMode());
    const auto saying = shoot("splash_saying");

    ASSERT_TRUE(waitFor(SceneType::MAIN));
    stepFrames(framesFor(0.5f));
    const auto title = shoot("title_phone");

    press(startButton());
    ASSERT_TRUE(waitFor(SceneType::GAME, 2.f));
    for (int i = 0; i < 9; ++i) {
        press(winningButton());
        stepFrames(8);
    }
    stepFrames(framesFor(0.6f));
    const auto run = shoot("run_with_menus");

    press(losingButton());
    stepFrames(framesFor(GameScene::kGameOverDelay + BottomMenu::SLIDE_IN_DURATION + 0.5f));
    ASSERT_TRUE(game()->isGameOver());
    const auto over = shoot("run_over_with_menus");

    for (const auto* picture : {&logo, &title, &run, &over}) {
        EXPECT_GT(shots::colourCount(*picture), 50u);
    }
    EXPECT_GT(shots::colourCount(saying), 1u);
    EXPECT_GT(shots::changedShare(title, run), 0.05);
    EXPECT_GT(shots::changedShare(run, over), 0.02) << "the bottom menu came back";
}

TEST_F(FlowScreenshots, TheTitleOnAPadShapedWindow) {
    launch(true);
    ASSERT_TRUE(waitFor(SceneType::MAIN));
    stepFrames(framesFor(0.5f));
    const auto title = shoot("title_pad");
    EXPECT_GT(shots::colourCount(title), 50u);
}

} // namespace
