// Whole runs of the program's developer run, played through touches at the buttons' places on
// screen: the clock, the loss, fever mode, draws, the boost, the level banner and the keys.

#include "GameViewScenarioSupport.h"

#include "engine/platform/RecordingDeviceBackend.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/ZFAudioEngine.h"
#include "rules/DarkCloud.h"
#include "rules/Man.h"

#include <set>

using namespace scenario;
using engine::KeyCode;

namespace {

// The death animation the fighter put on the running scene, or null.
engine::SkeletonAnimation* deathAnimation() {
    for (const auto& child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
        auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(child.get());
        if (skeleton && skeleton->getCurrent(0) &&
            skeleton->getCurrent(0)->getAnimationName().rfind("die_", 0) == 0) {
            return skeleton;
        }
    }
    return nullptr;
}

bool allButtons(bool enabled) {
    for (const auto& b : SceneManager::getGameView()->getButtonLayer()->getButtons()) {
        if (b->isTouchEnabled() != enabled) {
            return false;
        }
    }
    return true;
}

class FirstTap : public RunScenario, public ::testing::WithParamInterface<TUKResult> {};

TEST_P(FirstTap, OnlyATapThatDoesNotLoseStartsTheClockAndItActsInTheFrameOfThePress) {
    startRun();
    const float firstPoint = game()->getConfig()->getTimeInfo().firstPoint;
    stepFrames(60);
    ASSERT_FALSE(gauge()->isStarted());
    EXPECT_FLOAT_EQ(gauge()->getTimePoint(), firstPoint) << "the gauge drains before the first tap";

    const TUKResult result = GetParam();
    const TUKBlock* block = column()->getFirstBlock();
    const std::uint64_t frame = engine::Director::getInstance()->getFrameCount();
    press(button(signFor(result)));
    // One frame stepped, and the showdown is already done.
    EXPECT_EQ(engine::Director::getInstance()->getFrameCount(), frame + 1);
    switch (result) {
    case WIN:
        EXPECT_EQ(game()->getScore(), 1);
        EXPECT_EQ(view()->getScoreLabel()->getString(), "1");
        EXPECT_NE(column()->getFirstBlock(), block);
        EXPECT_TRUE(gauge()->isStarted());
        EXPECT_GT(gauge()->getTimePoint(), firstPoint);
        break;
    case DRAW:
        EXPECT_EQ(game()->getDrawCount(), 1);
        EXPECT_EQ(game()->getScore(), 0);
        EXPECT_EQ(column()->getFirstBlock(), block);
        EXPECT_TRUE(gauge()->isStarted());
        break;
    case LOSE:
        EXPECT_TRUE(game()->isPreGameOver());
        EXPECT_FALSE(gauge()->isStarted());
        EXPECT_FLOAT_EQ(gauge()->getTimePoint(), firstPoint);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Results, FirstTap, ::testing::Values(WIN, DRAW, LOSE), [](const auto& test) {
    return std::string(test.param == WIN ? "Win" : test.param == DRAW ? "Draw" : "Lose");
});

class Loss : public RunScenario, public ::testing::WithParamInterface<bool> {};

TEST_P(Loss, ALosingTapOrAnEmptyGaugeEndsPlayAndEveryPartReacts) {
    const bool byTap = GetParam();
    startRun();
    pressToWin(); // starts the clock
    stepFrames(30);
    if (byTap) {
        press(button(signFor(LOSE)));
    } else {
        for (int i = 0; i < framesFor(60.f) && !game()->isPreGameOver(); ++i) {
            stepFrames(1);
        }
        EXPECT_EQ(gauge()->getTimePoint(), 0.f);
        // The dark cloud has come down with the gauge, fully dark, over the dead line.
        const DarkCloud* cloud = view()->getDarkCloud();
        EXPECT_NEAR(cloud->getCloud()->getPositionY(), cloud->getBottom(), 1.f); // it follows a frame behind
        EXPECT_EQ(cloud->getCloud()->getOpacity(), 255);
        EXPECT_TRUE(cloud->getDeadLine()->isVisible());
        EXPECT_EQ(cloud->getDeadLine()->getOpacity(), 255);
    }
    ASSERT_TRUE(game()->isPreGameOver());
    // Every listener has reacted in that frame.
    engine::SkeletonAnimation* death = deathAnimation();
    ASSERT_NE(death, nullptr) << "the fighter does not die";
    EXPECT_EQ(death->getCurrent(0)->getAnimationName(),
              view()->getMan()->isPositionLeft() ? "die_left" : "die_right");
    EXPECT_FALSE(gauge()->isVisible());
    EXPECT_FALSE(gauge()->isStarted());
    EXPECT_EQ(view()->getScoreLabel()->getString(), "");
    EXPECT_EQ(view()->getLevelLabel()->getString(), "");
    EXPECT_FALSE(buttons()->getTapHint()->isVisible());
    EXPECT_TRUE(run()->getTouchBlocker()->isVisible());

    // The blocker takes the presses now; the fighter vanishes at the animation's "die".
    const int score = game()->getScore();
    stepFrames(framesFor(0.2f));
    press(button(signFor(WIN)));
    EXPECT_EQ(game()->getScore(), score);
    EXPECT_FALSE(view()->getMan()->isVisible());

    stepFrames(framesFor(DevRunScene::kGameOverDelay));
    EXPECT_TRUE(game()->isGameOver());
    EXPECT_FALSE(buttons()->isVisible());
    EXPECT_TRUE(run()->getSummary().finished);
}

INSTANTIATE_TEST_SUITE_P(Causes, Loss, ::testing::Bool(), [](const auto& test) {
    return std::string(test.param ? "LosingTap" : "EmptyGauge");
});

TEST_F(RunScenario, FeverTurnsTheColumnAndTheButtonsAndEndsOnItsTimer) {
    startRun();
    EXPECT_EQ(zanfir::ZFAudioEngine::getInstance()->getBGMFile(), GameView::kNormalMusic);
    engine::Node* feverBackground = view()->getChildByTag(GameView::kFeverBackgroundTag);
    engine::Node* feverFire = view()->getChildByTag(GameView::kFeverFireTag);
    EXPECT_FALSE(feverBackground->isVisible());

    // Wins in quick succession fill the fighter's gauge.
    for (int i = 0; i < 200 && game()->getGameMode() == NORMAL; ++i) {
        press(button(signFor(WIN)));
        stepFrames(2);
    }
    ASSERT_EQ(game()->getGameMode(), FEVER);
    EXPECT_EQ(game()->getFeverModeCount(), 1);
    for (const auto& block : column()->getBlocks()) {
        EXPECT_EQ(block->getType(), ROCK_N_ROLL);
    }
    EXPECT_FALSE(buttons()->getButtonContainer(NORMAL)->isVisible());
    EXPECT_TRUE(buttons()->getButtonContainer(FEVER)->isVisible());
    EXPECT_TRUE(feverBackground->isVisible());
    EXPECT_TRUE(feverFire->isVisible());
    EXPECT_EQ(zanfir::ZFAudioEngine::getInstance()->getBGMFile(), GameView::kFeverMusic);

    // Either fever button knocks a block out and sends the fighter to its side.
    const LevelInfo level = game()->getLevelInfo();
    const int score = game()->getScore();
    const float points = gauge()->getTimePoint();
    press(button(ROCK_N_ROLL, 1));
    EXPECT_EQ(view()->getMan()->getManPosition(), Man::RIGHT);
    EXPECT_EQ(game()->getScore(), score + 1);
    EXPECT_NEAR(
        gauge()->getTimePoint(),
        std::min(points + level.increasePointPerFeverHit, game()->getConfig()->getTimeInfo().maxPoint) -
            level.decreasePointPerSec / 60.f,
        1e-3f);
    press(button(ROCK_N_ROLL, 0));
    EXPECT_EQ(view()->getMan()->getManPosition(), Man::LEFT);

    // The fever ends on its timer; the blocks left over stay fever blocks until knocked out,
    // and the sign buttons come back with the first sign block.
    stepFrames(framesFor(game()->getConfig()->getFeverInfo().duration));
    ASSERT_EQ(game()->getGameMode(), NORMAL);
    EXPECT_FALSE(feverBackground->isVisible());
    EXPECT_EQ(zanfir::ZFAudioEngine::getInstance()->getBGMFile(), GameView::kNormalMusic);
    EXPECT_TRUE(buttons()->getButtonContainer(FEVER)->isVisible());
    for (int i = 0; i < TUKBlockLayer::kBlockCount && firstSign() == ROCK_N_ROLL; ++i) {
        press(button(ROCK_N_ROLL, i % 2));
    }
    ASSERT_NE(firstSign(), ROCK_N_ROLL);
    EXPECT_TRUE(buttons()->getButtonContainer(NORMAL)->isVisible());
    EXPECT_FALSE(buttons()->getButtonContainer(FEVER)->isVisible());
    EXPECT_FALSE(game()->isPreGameOver());
}

TEST_F(RunScenario, ADrawLocksAllFiveButtonsForTheDrawDelay) {
    startRun();
    pressToWin();
    const int delay = framesFor(game()->getConfig()->getTimeInfo().drawDelay);
    ASSERT_GT(delay, 2);
    press(button(signFor(DRAW)));
    EXPECT_EQ(game()->getDrawCount(), 1);
    EXPECT_TRUE(allButtons(false));
    EXPECT_EQ(engine::Device::getRecorder()->getVibrations(), std::vector<float>{GameView::kVibrateDuration});

    // Neither a touch nor a key gets through the lock.
    const int score = game()->getScore();
    press(button(signFor(WIN)));
    pressKey(KeyCode::Down);
    pressKey(KeyCode::Left);
    pressKey(KeyCode::Right);
    EXPECT_EQ(game()->getScore(), score);
    EXPECT_EQ(game()->getDrawCount(), 1);
    EXPECT_FALSE(game()->isPreGameOver());

    stepFrames(delay - 6); // the lock counts from the frame of the draw; the five presses count too
    EXPECT_TRUE(allButtons(false));
    stepFrames(1);
    EXPECT_TRUE(allButtons(true));
    pressToWin();
    EXPECT_EQ(game()->getScore(), score + 1);

    // With vibration switched off a draw is silent in the hand.
    engine::Settings::getInstance()->setBool(GameView::kVibrateKey, false);
    stepFrames(framesFor(0.1f));
    press(button(signFor(DRAW)));
    EXPECT_EQ(game()->getDrawCount(), 2);
    EXPECT_EQ(engine::Device::getRecorder()->getVibrations().size(), 1u);
}

TEST_F(RunScenario, KeysPressTheButtonsOfTheSetOnShow) {
    startRun();
    const struct {
        KeyCode key;
        TUKType sign;
    } keys[] = {
        {KeyCode::Left, ROCK}, {KeyCode::A, ROCK},         {KeyCode::Down, PAPER},
        {KeyCode::S, PAPER},   {KeyCode::Right, SCISSORS}, {KeyCode::D, SCISSORS},
    };
    for (const auto& k : keys) {
        // The block the key's sign beats: the press must win.
        TUKBlock* block = column()->getFirstBlock();
        for (TUKType candidate : {ROCK, PAPER, SCISSORS}) {
            if (TUKRule::showdown(k.sign, candidate) == WIN) {
                block->setBlock(candidate);
            }
        }
        const int score = game()->getScore();
        pressKey(k.key);
        EXPECT_EQ(game()->getScore(), score + 1) << static_cast<int>(k.key);
        stepFrames(2);
    }
    EXPECT_FALSE(game()->isPreGameOver());

    // In fever mode the sides' keys press the fever buttons.
    game()->onFeverMode();
    pressKey(KeyCode::Right);
    EXPECT_EQ(view()->getMan()->getManPosition(), Man::RIGHT);
    pressKey(KeyCode::A);
    EXPECT_EQ(view()->getMan()->getManPosition(), Man::LEFT);
    EXPECT_EQ(game()->getScore(), 8);
}

TEST_F(RunScenario, ABoostRollsTheScoreAndHitsByItselfThenHandsOver) {
    const int amount = 50;
    startRun(amount);
    ASSERT_TRUE(game()->isBoosting());
    EXPECT_TRUE(allButtons(false));
    EXPECT_EQ(gauge()->getTimePoint(), game()->getConfig()->getTimeInfo().maxPoint);

    const int firstIndex = column()->getFirstIndex();
    std::set<std::string> shown;
    int hits = 0;
    int lastIndex = firstIndex;
    for (int i = 0; i < framesFor(10.f) && game()->isBoosting(); ++i) {
        press(button(signFor(WIN))); // locked: nothing
        shown.insert(view()->getScoreLabel()->getString());
        hits += column()->getFirstIndex() != lastIndex;
        lastIndex = column()->getFirstIndex();
        if (game()->isBoosting()) {
            EXPECT_FALSE(view()->getLevelLabel()->isVisible()) << "a level banner during the boost";
        }
    }
    ASSERT_FALSE(game()->isBoosting());
    EXPECT_GT(shown.size(), 10u) << "the score does not roll";
    EXPECT_GT(hits, 10) << "the column is not knocked by the boost";
    EXPECT_EQ(game()->getScore(), amount);
    EXPECT_EQ(view()->getScoreLabel()->getString(), std::to_string(amount));
    EXPECT_FALSE(gauge()->isStarted());
    EXPECT_EQ(gauge()->getTimePoint(), game()->getConfig()->getTimeInfo().maxPoint) << "the boost refilled";
    EXPECT_EQ(game()->getFeverModeCount(), 0);

    // Handed over: the buttons take touches, the hint and the level banner show.
    EXPECT_TRUE(allButtons(true));
    EXPECT_TRUE(buttons()->getTapHint()->isVisible());
    EXPECT_TRUE(view()->getLevelLabel()->isVisible());
    EXPECT_EQ(view()->getLevelLabel()->getString(), "LEVEL " + std::to_string(game()->getLevelInfo().level));
    pressToWin();
    EXPECT_EQ(game()->getScore(), amount + 1);
    EXPECT_TRUE(gauge()->isStarted());
}

TEST_F(RunScenario, ALevelChangeShowsItsBannerOnce) {
    startRun();
    engine::Label* banner = view()->getLevelLabel();
    const int nextLevelAt = game()->getConfig()->getLevelInfo(2).beginRange;
    const float target =
        engine::Director::getInstance()->getVisibleSize().height / 2.f + GameView::kLevelLabelOffset;
    while (game()->getScore() < nextLevelAt - 1) {
        pressToWin();
        stepFrames(2);
    }
    EXPECT_FALSE(banner->isVisible());
    pressToWin();
    ASSERT_EQ(game()->getLevelInfo().level, 2);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->getString(), "LEVEL 2");
    EXPECT_GT(banner->getPositionY(), engine::Director::getInstance()->getVisibleSize().height);

    // In, held, out: the further wins of the same level do not start it again.
    stepFrames(framesFor(GameView::kLevelLabelMoveDuration));
    EXPECT_FLOAT_EQ(banner->getPositionY(), target);
    for (int i = 0; i < 5; ++i) {
        pressToWin();
        stepFrames(5);
        EXPECT_FLOAT_EQ(banner->getPositionY(), target);
    }
    stepFrames(framesFor(1.5f));
    EXPECT_GT(banner->getPositionY(), engine::Director::getInstance()->getVisibleSize().height);
    EXPECT_EQ(banner->getString(), "LEVEL 2");
}

} // namespace

// Playing again replaces the play field in the middle of the frame's input: whatever else the
// frame holds (a second key, a key after a tap, input queued in the background) must neither
// reach the old field nor press anything on the next run.
TEST_F(RunScenario, InputInTheFrameThatPlaysAgainReachesNothing) {
    const struct {
        const char* name;
        bool tap;
        KeyCode again;
    } cases[] = {{"enter then a key", false, KeyCode::Enter},
                 {"space then a key", false, KeyCode::Space},
                 {"tap then a key", true, KeyCode::Enter}};
    for (const auto& c : cases) {
        restartRun();
        press(button(signFor(LOSE)));
        stepFrames(framesFor(DevRunScene::kGameOverDelay) + 2);
        ASSERT_TRUE(game()->isGameOver()) << c.name;
        DevRunScene* over = run();
        const engine::Vec2 centre(360.f, 640.f);
        const bool tap = c.tap;
        const KeyCode again = c.again;
        engine::Director::getInstance()->queueInput([tap, again, centre](engine::EventDispatcher& d) {
            if (tap) {
                d.touchBegan(3, centre);
                d.touchEnded(3, centre);
            } else {
                d.keyPressed(again);
                d.keyReleased(again);
            }
            for (KeyCode key : {KeyCode::Left, KeyCode::Down, KeyCode::Right}) {
                d.keyPressed(key);
                d.keyReleased(key);
            }
        });
        stepFrames(framesFor(SceneManager::REPLACE_DURATION_GAME) + 3);
        ASSERT_NE(run(), over) << c.name << ": no new run";
        EXPECT_FALSE(game()->isGameOver()) << c.name;
        EXPECT_FALSE(game()->isPreGameOver()) << c.name;
        EXPECT_EQ(game()->getScore(), 0) << c.name;
        EXPECT_EQ(game()->getDrawCount(), 0) << c.name;
        EXPECT_FALSE(gauge()->isStarted()) << c.name;
    }
}
