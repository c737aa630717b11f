// The play field on its own: what it is made of on the main and on the game scene, and the
// reactions a scenario hardly reaches (continue, pause, the delayed tap hint). The runs through
// the real program are in tests/scenario.

#include "ScreenTestSupport.h"

#include "engine/nodes/Label.h"
#include "framework/ZFAudioEngine.h"
#include "rules/DarkCloud.h"
#include "rules/Man.h"
#include "rules/TUKBlockLayer.h"
#include "rules/TUKRule.h"
#include "rules/TimeBar.h"
#include "screen/GameView.h"
#include "screen/TUKButtonLayer.h"

#include <gtest/gtest.h>

namespace screen_test {
namespace {

using engine::Vec2;

// Builds a view the way the scene manager does and then plays it through game events and the
// button layer's click handlers, without touches.
class GameViewTest : public ScreenTest {
protected:
    void TearDown() override {
        // The view plays music through this single instance. Destroying it here keeps one test's
        // music file from showing up in the next test's getBGMFile().
        zanfir::ZFAudioEngine::destroyInstance();
        ScreenTest::TearDown();
    }

    // The shipped balance numbers, a running scene of `type` and its fresh view.
    GameView* build(SceneType type) {
        const std::string config = engine::FileUtils::getInstance()->getStringFromFile(
            std::string(TUK_ASSETS_DIR) + "/plain/config/game_config.json");
        // EXPECT and not ASSERT, here and below, because ASSERT cannot be used in a method that
        // returns a value.
        EXPECT_TRUE(GameConfiguration::getInstance()->parse(config));
        GameManager::getInstance()->init();
        engine::Director* director = engine::Director::getInstance();
        director->setDesignResolutionSize(720.f, 1280.f);
        director->setFrameSize(engine::Size(720.f, 1280.f));
        // The scene manager puts the view on the new scene before the director shows it.
        engine::RefPtr<BaseScene> scene = BaseScene::create();
        m_scene = scene;
        // The factory hands out the scene made above, so m_scene and the scene manager share one
        // object. getGameView() is asked for only after this call, which creates the view.
        EXPECT_TRUE(SceneManager::getInstance()->replace(type, [scene] { return scene; }));
        GameView* view = SceneManager::getGameView();
        EXPECT_NE(view, nullptr);
        GameManager::getInstance()->setView(view);
        return view;
    }
    // The game scene's start of a run.
    GameView* startRun() {
        GameView* view = build(SceneType::GAME);
        // One frame lets the director show the scene before the run begins.
        stepFrames(1);
        GameManager::getInstance()->onGameStart();
        return view;
    }
    static GameManager* game() { return GameManager::getInstance(); }
    // Needs a column with at least one block. The type decides which press wins, so it has to be
    // read anew before every press.
    static TUKType first(GameView* view) { return view->getBlockLayer()->getFirstBlock()->getType(); }
    // A winning press as the button layer hands it on.
    static void win(GameView* view) {
        if (first(view) == ROCK_N_ROLL) {
            view->getButtonLayer()->onClickFeverButton(0);
        } else {
            view->getButtonLayer()->onClickNormalButton(TUKRule::getWinningType(first(view)));
        }
    }
};

TEST_F(GameViewTest, OnTheMainSceneItIsOnlyTheBackdrop) {
    GameView* view = build(SceneType::MAIN);
    EXPECT_EQ(view->getParent(), m_scene.get());
    EXPECT_EQ(view->getLocalZOrder(), -1);
    EXPECT_EQ(view->getButtonLayer(), nullptr);
    EXPECT_EQ(view->getTimeBar(), nullptr);
    EXPECT_EQ(view->getDarkCloud(), nullptr);
    EXPECT_EQ(view->getLevelLabel(), nullptr);
    EXPECT_EQ(view->getScoreLabel(), nullptr);
    ASSERT_NE(view->getBlockLayer(), nullptr);
    ASSERT_NE(view->getMan(), nullptr);
    // Four pictures and skeletons under their tags and z-orders, the bottom strip, column, fighter.
    const struct {
        int tag;
        int z;
        bool visible;
    } tagged[] = {{GameView::kBackgroundTag, -2, true},
                  {GameView::kCloudTag, -1, true},
                  {GameView::kFeverBackgroundTag, -2, false},
                  {GameView::kFeverFireTag, -1, false}};
    for (const auto& t : tagged) {
        engine::Node* child = view->getChildByTag(t.tag);
        ASSERT_NE(child, nullptr) << t.tag;
        EXPECT_EQ(child->getLocalZOrder(), t.z) << t.tag;
        EXPECT_EQ(child->isVisible(), t.visible) << t.tag;
    }
    // The four tagged children plus strip, column and fighter. Anything the game scene adds would
    // raise this count.
    EXPECT_EQ(view->getChildrenCount(), 7u);
    // The cloud fades in once the scene is shown.
    EXPECT_EQ(view->getChildByTag(GameView::kCloudTag)->getOpacity(), 0);
    // One frame more than 1.5 seconds.
    stepFrames(91);
    EXPECT_EQ(view->getChildByTag(GameView::kCloudTag)->getOpacity(), 255);
}

TEST_F(GameViewTest, OnTheGameSceneItAddsButtonsGaugeCloudAndLabels) {
    GameView* view = build(SceneType::GAME);
    stepFrames(1);
    const float w = winWidth();
    const float h = winHeight();
    ASSERT_NE(view->getButtonLayer(), nullptr);
    ASSERT_NE(view->getDarkCloud(), nullptr);
    EXPECT_EQ(view->getDarkCloud()->getLocalZOrder(), -1);
    ASSERT_NE(view->getTimeBar(), nullptr);
    // In the 720 by 1280 design this is (360, 1218). The level label below comes out at (360,
    // 1030) and the score at (360, 930), 100 points under it.
    EXPECT_EQ(view->getTimeBar()->getPosition(), Vec2(w / 2.f, h - 62.f));
    EXPECT_EQ(view->getTimeBar()->getLocalZOrder(), 100);
    EXPECT_EQ(view->getDarkCloud()->getTimeBar(), view->getTimeBar());

    engine::Label* level = view->getLevelLabel();
    engine::Label* score = view->getScoreLabel();
    ASSERT_TRUE(level && score);
    EXPECT_FALSE(level->isVisible());
    EXPECT_EQ(level->getPosition(), Vec2(w / 2.f, h / 2.f + 390.f));
    EXPECT_EQ(level->getTextColor(), engine::Color4B(250, 178, 11, 255));
    EXPECT_TRUE(score->isVisible());
    EXPECT_EQ(score->getString(), "0");
    EXPECT_EQ(score->getPosition(), Vec2(w / 2.f, h / 2.f + 290.f));
    EXPECT_EQ(score->getLocalZOrder(), 100);

    // The gauge's changes reach the dark cloud.
    view->getTimeBar()->setTimePoint(0.f, true);
    EXPECT_FLOAT_EQ(view->getDarkCloud()->getTargetY(), view->getDarkCloud()->getBottom());
}

TEST_F(GameViewTest, TheTapHintComesBackHalfASecondAfterATapUnlessAnotherTapComesFirst) {
    GameView* view = startRun();
    engine::SkeletonAnimation* hint = view->getButtonLayer()->getTapHint();
    EXPECT_TRUE(hint->isVisible());
    win(view);
    stepFrames(10); // the pressed sign's fade-out is over
    EXPECT_FALSE(hint->isVisible());
    // Ten frames after the first win. A timer that was not restarted would bring the hint back 20
    // frames from here, which the check after 29 frames would catch; the restarted one ends at 30.
    win(view); // within 0.5 s: the hint waits again
    stepFrames(29);
    EXPECT_FALSE(hint->isVisible());
    stepFrames(1);
    EXPECT_TRUE(hint->isVisible());
    // Indexed by the sign's enum value, so the order has to be rock, scissors, paper. There is no
    // entry for ROCK_N_ROLL.
    const char* expected[] = {"tap_normal_left", "tap_normal_right", "tap_normal_center"}; // by sign
    EXPECT_EQ(hint->getCurrent(0)->getAnimationName(), expected[TUKRule::getWinningType(first(view))]);
}

TEST_F(GameViewTest, AContinueRestoresScoreColumnAndButtonSetAfterALossInFever) {
    GameView* view = startRun();
    // Five wins here and one after onFeverMode() make the score of 6 that the continue has to
    // bring back.
    for (int i = 0; i < 5; ++i) {
        win(view);
    }
    game()->onFeverMode();
    win(view);
    ASSERT_EQ(game()->getGameMode(), FEVER);
    game()->onPreGameOver(); // the gauge ran out during fever
    // The loss blanks the label, but the score itself is kept, or the continue could not show it
    // again.
    EXPECT_EQ(view->getScoreLabel()->getString(), "");
    // Still the fever set after the loss, so it is onContinue() that switches the buttons back.
    EXPECT_TRUE(view->getButtonLayer()->getButtonContainer(FEVER)->isVisible());

    game()->onContinue();
    EXPECT_EQ(view->getScoreLabel()->getString(), "6");
    EXPECT_EQ(game()->getGameMode(), NORMAL);
    for (const auto& block : view->getBlockLayer()->getBlocks()) {
        EXPECT_NE(block->getType(), ROCK_N_ROLL);
    }
    EXPECT_TRUE(view->getButtonLayer()->getButtonContainer(NORMAL)->isVisible());
    EXPECT_FALSE(view->getButtonLayer()->getButtonContainer(FEVER)->isVisible());
    EXPECT_FALSE(view->getChildByTag(GameView::kFeverBackgroundTag)->isVisible());
    EXPECT_EQ(zanfir::ZFAudioEngine::getInstance()->getBGMFile(), GameView::kNormalMusic);
    EXPECT_TRUE(view->getButtonLayer()->getTapHint()->isVisible());
    // The restored run must also be playable: a further win counts on from 6.
    win(view);
    EXPECT_EQ(view->getScoreLabel()->getString(), "7");
}

TEST_F(GameViewTest, APauseHoldsTheWholeFieldIncludingTheFeverTimer) {
    GameView* view = startRun();
    win(view); // starts the clock
    game()->onFeverMode();
    stepFrames(5);
    // Taken five frames into the fever and compared exactly after ten paused seconds, so even one
    // frame of running down would fail.
    const float points = view->getTimeBar()->getTimePoint();
    game()->onGamePause();
    stepFrames(60 * 10);
    EXPECT_EQ(view->getTimeBar()->getTimePoint(), points);
    EXPECT_EQ(game()->getGameMode(), FEVER);
    game()->onGameResume(false);
    // Five frames of the fever were used up before the pause. A full duration from here therefore
    // ends it with five frames to spare, provided the pause cost nothing.
    stepFrames(static_cast<int>(game()->getConfig()->getFeverInfo().duration * 60.f));
    EXPECT_EQ(game()->getGameMode(), NORMAL);
    EXPECT_LT(view->getTimeBar()->getTimePoint(), points);
}

TEST_F(GameViewTest, ADrawDelayOfNothingLocksNothing) {
    GameView* view = startRun();
    // A copy is changed and set back, so the other times keep their shipped values.
    TimeInfo time = game()->getConfig()->getTimeInfo();
    time.drawDelay = 0.f;
    game()->getConfig()->setTimeInfo(time);
    // The same sign as the first block is a draw. Since touchLocked(0) would lock the buttons
    // until they are enabled again, a delay of zero must not end in such a lock.
    view->getButtonLayer()->onClickNormalButton(first(view));
    EXPECT_EQ(game()->getDrawCount(), 1);
    for (const auto& button : view->getButtonLayer()->getButtons()) {
        EXPECT_TRUE(button->isTouchEnabled());
    }
    win(view);
    // The draw before it added nothing to the score.
    EXPECT_EQ(game()->getScore(), 1);
}

} // namespace
} // namespace screen_test
