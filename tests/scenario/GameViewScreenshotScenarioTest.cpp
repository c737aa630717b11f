// Pictures of a run at four moments (normal play, a draw, fever mode, the boost), rendered
// headless from the frame's draw list. They go to a temporary folder, or to the folder named by
// TUK_SCREENSHOT_DIR (how docs/screenshots is made:
// TUK_SCREENSHOT_DIR=docs/screenshots build/dev/tests/tuk_tests_scenario --gtest_filter='*Screenshot*').

#include "GameViewScenarioSupport.h"

#include "ScreenshotSupport.h"
#include "engine/nodes/Label.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <optional>

using namespace scenario;

namespace {

class RunScreenshots : public RunScenario {
protected:
    void SetUp() override {
        RunScenario::SetUp();
        m_out = shots::outputDir(m_dir + "/shots");
    }

    // Renders the current frame, writes <name>.png and keeps its pixels.
    std::vector<std::uint8_t> shoot(const std::string& name) { return shots::shoot(m_out, name); }

    std::string m_out;
};

using shots::changedShare;
using shots::colourCount;

TEST_F(RunScreenshots, NormalPlayADrawFeverModeAndTheBoost) {
    startRun();
    for (int i = 0; i < 12; ++i) {
        pressToWin();
        stepFrames(8);
    }
    stepFrames(framesFor(0.6f)); // the tap hint is back
    const auto normal = shoot("normal");

    press(button(signFor(DRAW)));
    stepFrames(framesFor(0.12f));
    const auto draw = shoot("draw");

    stepFrames(framesFor(0.5f));
    for (int i = 0; i < 200 && game()->getGameMode() == NORMAL; ++i) {
        pressToWin();
        stepFrames(2);
    }
    ASSERT_EQ(game()->getGameMode(), FEVER);
    stepFrames(framesFor(0.4f));
    press(button(ROCK_N_ROLL, 1));
    stepFrames(3);
    const auto fever = shoot("fever");

    // A fresh run with a boost gift, caught while the score rolls.
    restartRun(120);
    stepFrames(framesFor(1.6f));
    ASSERT_TRUE(game()->isBoosting());
    const auto boost = shoot("boost");

    for (const auto* picture : {&normal, &draw, &fever, &boost}) {
        EXPECT_GT(colourCount(*picture), 50u);
    }
    // Each moment looks different from normal play, not just by a digit of the score.
    EXPECT_GT(changedShare(normal, draw), 0.002);
    EXPECT_GT(changedShare(normal, fever), 0.2);
    EXPECT_GT(changedShare(normal, boost), 0.05);
}

// In fever mode three full-screen layers lie under the opaque bottom strip. While the view is
// shown alone they are drawn only above the strip (the pixels under it are never filled), and
// the picture is the same as with the whole layers; in a transition, where a cross-fade makes
// the strip translucent, they are drawn whole.
TEST_F(RunScreenshots, LayersUnderTheBottomStripAreCutWithoutChangingThePicture) {
    startRun();
    for (int i = 0; i < 200 && game()->getGameMode() == NORMAL; ++i) {
        pressToWin();
        stepFrames(2);
    }
    ASSERT_EQ(game()->getGameMode(), FEVER);
    stepFrames(framesFor(0.4f));
    // The window decodes the fever's pictures ahead of it; here the first picture rendered does,
    // and from then on the tint (one colour all over) is drawn as a solid quad, which rounds
    // some pixels one level apart from the sampled one. Both pictures compared come after that.
    (void)shoot("fever_first");
    auto backgroundClip = [] {
        engine::Director::getInstance()->render();
        const engine::DrawList& list = engine::Director::getInstance()->getDrawList();
        std::optional<engine::Rect> clip;
        for (const engine::DrawCommand& cmd : list.commands()) {
            if (cmd.texture && cmd.texture->getName() == GameView::kBackgroundFile && cmd.clipped) {
                clip = cmd.clip;
            }
        }
        return clip;
    };
    const std::optional<engine::Rect> cut = backgroundClip();
    ASSERT_TRUE(cut.has_value());
    EXPECT_FLOAT_EQ(cut->getMinY(), 299.f); // the strip is 300 points high; one point of overlap
    EXPECT_GE(cut->getMaxY(), 1280.f);
    const auto alone = shoot("fever_cut");

    view()->onExitTransitionDidStart();
    EXPECT_FALSE(backgroundClip().has_value());
    const auto whole = shoot("fever_whole");
    EXPECT_TRUE(alone == whole) << "share of clearly changed pixels: " << changedShare(alone, whole);
    view()->onEnterTransitionDidFinish();
    EXPECT_TRUE(backgroundClip().has_value());
}

// The score and level labels with every digit, as the player reads them. The zero must keep an
// open (dark) counter under the thick outline: a filled one reads as a white pill.
TEST_F(RunScreenshots, ScoreAndLevelLabelsShowEveryDigit) {
    startRun();
    stepFrames(2);
    auto* score = dynamic_cast<engine::Label*>(view()->getChildByTag(GameView::kScoreLabelTag));
    auto* level = dynamic_cast<engine::Label*>(view()->getChildByTag(GameView::kLevelLabelTag));
    ASSERT_NE(score, nullptr);
    ASSERT_NE(level, nullptr);

    score->setString("0");
    engine::Director* director = engine::Director::getInstance();
    director->render();
    engine::SdlScreenshot zero(720, 1280);
    ASSERT_TRUE(zero.render(director->getDrawList(), director->getDesignSize()));
    const engine::Color4B counter = zero.getPixelAtDesignPoint(score->getPosition());
    EXPECT_LT(counter.r + counter.g + counter.b, 3 * 128) << "the zero's counter is open";

    score->setString("1234567890");
    level->stopAllActions();
    level->setString("LEVEL 10");
    level->setVisible(true);
    const engine::Size win = director->getVisibleSize();
    level->setPosition(win.width / 2.f, win.height / 2.f + GameView::kLevelLabelOffset);
    shoot("digits");
}

} // namespace
