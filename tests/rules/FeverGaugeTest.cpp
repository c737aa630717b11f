#include "BlockTestFixture.h"

#include "engine/base/Log.h"
#include "rules/Man.h"

#include <cmath>
#include <limits>

using column_test::ColumnFixture;
using engine::RefPtr;

namespace {

class FeverGaugeTest : public ColumnFixture {
protected:
    void SetUp() override {
        ColumnFixture::SetUp();
        m_man = Man::create(fighter());
        ASSERT_TRUE(m_man);
        scene()->addChild(m_man);
        GameManager::getInstance()->onGameStart();
    }
    void TearDown() override {
        m_man = nullptr;
        ColumnFixture::TearDown();
    }
    void setFeverInfo(float maxPoint, std::map<TUKType, float> points) {
        FeverInfo fever = GameConfiguration::getInstance()->getFeverInfo();
        fever.maxPoint = maxPoint;
        fever.points = std::move(points);
        GameConfiguration::getInstance()->setFeverInfo(fever);
    }
    void win(TUKType tap) { m_man->showdown(WIN, tap, TUKRule::getWinningType(tap) == PAPER ? ROCK : PAPER); }
    int feverModes() const { return GameManager::getInstance()->getFeverModeCount(); }
    float fill() const { return m_man->getFeverGageFill()->getScaleX(); }

    RefPtr<Man> m_man;
};

TEST_F(FeverGaugeTest, ThePointsStayBetweenEmptyAndTheWholeCapacity) {
    // "max_point" 10.7: the gauge holds 10.
    EXPECT_EQ(m_man->getFeverCapacity(), 10.f);
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float point;
        float stored;
        bool startsFever;
    };
    engine::LogCapture log; // fever mode without a play field to time its end
    const Case cases[] = {
        {-5.f, 0.f, false}, {0.f, 0.f, false},    {std::nanf(""), 0.f, false},
        {-inf, 0.f, false}, {3.5f, 3.5f, false},  {9.99f, 9.99f, false},
        {10.f, 10.f, true}, {10.69f, 10.f, true}, {inf, 10.f, true},
    };
    for (const Case& c : cases) {
        const int before = feverModes();
        m_man->setFeverPoint(c.point, true);
        EXPECT_EQ(m_man->getFeverPoint(), c.stored) << c.point;
        EXPECT_FLOAT_EQ(fill(), c.stored / 10.f) << c.point;
        EXPECT_EQ(feverModes() - before, c.startsFever ? 1 : 0) << c.point;
        if (c.startsFever) {
            EXPECT_EQ(GameManager::getInstance()->getGameMode(), FEVER);
            GameManager::getInstance()->onNormalMode();
            // The end of fever mode empties the gauge at once.
            EXPECT_EQ(m_man->getFeverPoint(), 0.f);
            EXPECT_EQ(fill(), 0.f);
        }
    }
    // addFeverPoint adds to what is there.
    m_man->setFeverPoint(2.f, true);
    m_man->addFeverPoint(1.5f, true);
    EXPECT_EQ(m_man->getFeverPoint(), 3.5f);
    m_man->addFeverPoint(-9.f, true);
    EXPECT_EQ(m_man->getFeverPoint(), 0.f);
}

TEST_F(FeverGaugeTest, WinsFillTheGaugeByTheirSignAndTheLevelRate) {
    setLevel(0, 1.5f, 2.f);
    setFeverInfo(10.7f, {{ROCK, 1.f}, {SCISSORS, 0.5f}});
    win(ROCK);
    EXPECT_FLOAT_EQ(m_man->getFeverPoint(), 1.5f);
    win(SCISSORS);
    EXPECT_FLOAT_EQ(m_man->getFeverPoint(), 2.25f);
    // A sign missing from the points counts nothing.
    win(PAPER);
    EXPECT_FLOAT_EQ(m_man->getFeverPoint(), 2.25f);

    // During a boost a win punches and moves but earns nothing, and arms no reset.
    m_man->resetFeverPoint(false);
    m_man->unschedule(Man::kFeverGageResetKey);
    GameManager::getInstance()->onBoostStart();
    m_played.clear();
    win(SCISSORS);
    EXPECT_EQ(m_man->getFeverPoint(), 0.f);
    EXPECT_EQ(m_man->getManPosition(), Man::RIGHT);
    EXPECT_EQ(m_played.size(), 1u);
    EXPECT_FALSE(m_man->isScheduled(Man::kFeverGageResetKey));
}

TEST_F(FeverGaugeTest, TheWinThatFillsTheGaugeStartsFeverMode) {
    setFeverInfo(10.7f, {{ROCK, 1.f}});
    engine::LogCapture log; // fever mode without a play field to time its end
    m_man->onStartTimer();
    for (int i = 1; i <= 9; ++i) {
        win(ROCK);
    }
    EXPECT_EQ(m_man->getFeverPoint(), 9.f);
    EXPECT_EQ(feverModes(), 0);
    EXPECT_TRUE(m_man->isScheduled(Man::kFeverGageResetKey));
    EXPECT_TRUE(m_man->getFeverGage()->isVisible());

    win(ROCK);
    EXPECT_EQ(feverModes(), 1);
    EXPECT_EQ(GameManager::getInstance()->getGameMode(), FEVER);
    EXPECT_EQ(fill(), 1.f);
    // Fever mode hides the gauge and no reset waits.
    EXPECT_FALSE(m_man->getFeverGage()->isVisible());
    EXPECT_FALSE(m_man->isScheduled(Man::kFeverGageResetKey));

    // Fever taps earn nothing; the gauge shows again when the last fever block is knocked out.
    m_man->rockNroll(Man::LEFT);
    EXPECT_EQ(feverModes(), 1);
    GameManager::getInstance()->onLastFeverBlockHit();
    EXPECT_TRUE(m_man->getFeverGage()->isVisible());
}

TEST_F(FeverGaugeTest, ADrawEmptiesEvenANearlyFullGauge) {
    m_man->setFeverPoint(9.9f, true);
    m_man->showdown(DRAW, ROCK, ROCK);
    EXPECT_EQ(m_man->getFeverPoint(), 0.f);
    // The fill shrinks away in 0.07 s.
    EXPECT_FLOAT_EQ(fill(), 0.99f);
    stepFrames(4);
    EXPECT_GT(fill(), 0.f);
    EXPECT_LT(fill(), 0.99f);
    stepFrames(1);
    EXPECT_EQ(fill(), 0.f);
    EXPECT_EQ(feverModes(), 0);
}

TEST_F(FeverGaugeTest, TheGaugeEmptiesAfterTheLevelsGageDurationWithoutAWin) {
    // The level's gage_duration (2 s) counts, not the fever section's default.
    setLevel(0, 1.f, 2.f);
    FeverInfo fever = GameConfiguration::getInstance()->getFeverInfo();
    fever.gageDuration = 7.f;
    GameConfiguration::getInstance()->setFeverInfo(fever);

    win(ROCK); // t = 0
    stepFrames(90);
    EXPECT_EQ(m_man->getFeverPoint(), 1.f);
    win(ROCK); // t = 1.5 re-arms the reset for t = 3.5
    stepFrames(30);
    EXPECT_EQ(m_man->getFeverPoint(), 2.f); // t = 2: the first win's reset is gone
    stepFrames(89);
    EXPECT_EQ(m_man->getFeverPoint(), 2.f); // t = 3.483
    stepFrames(1);
    EXPECT_EQ(m_man->getFeverPoint(), 0.f); // t = 3.5
    EXPECT_FALSE(m_man->isScheduled(Man::kFeverGageResetKey));
    // Animated: the fill shrinks over 0.07 s from that frame on.
    EXPECT_GT(fill(), 0.f);
    EXPECT_LT(fill(), 0.2f);
    stepFrames(3);
    EXPECT_GT(fill(), 0.f);
    stepFrames(1);
    EXPECT_EQ(fill(), 0.f);
}

TEST_F(FeverGaugeTest, AGainBlinksWhiteOverTheFill) {
    engine::Sprite* flash = m_man->getFeverGageFlash();
    m_man->addFeverPoint(4.f, true);
    EXPECT_TRUE(flash->isVisible());
    EXPECT_FLOAT_EQ(flash->getScaleX(), 0.4f);
    // 0.04 s.
    stepFrames(2);
    EXPECT_TRUE(flash->isVisible());
    stepFrames(1);
    EXPECT_FALSE(flash->isVisible());
    // No blink when the gauge goes down or stays.
    m_man->setFeverPoint(2.f, true);
    m_man->setFeverPoint(2.f, true);
    EXPECT_FALSE(flash->isVisible());
    // Without update the picture is left alone.
    m_man->setFeverPoint(6.f, false);
    EXPECT_FLOAT_EQ(fill(), 0.2f);
    m_man->updateFeverGage();
    EXPECT_FLOAT_EQ(fill(), 0.6f);
}

TEST_F(FeverGaugeTest, TheGaugeShowsFromTheFirstTapUntilFeverMode) {
    EXPECT_FALSE(m_man->getFeverGage()->isVisible());
    GameManager::getInstance()->onStartTimer();
    EXPECT_TRUE(m_man->getFeverGage()->isVisible());
    engine::LogCapture log;
    GameManager::getInstance()->onFeverMode();
    EXPECT_FALSE(m_man->getFeverGage()->isVisible());
    // The end of fever mode keeps it hidden: the remaining fever blocks are still there.
    GameManager::getInstance()->onNormalMode();
    EXPECT_FALSE(m_man->getFeverGage()->isVisible());
    GameManager::getInstance()->onLastFeverBlockHit();
    EXPECT_TRUE(m_man->getFeverGage()->isVisible());
    // A new run starts with it hidden and empty.
    m_man->addFeverPoint(3.f, true);
    GameManager::getInstance()->onGameStart();
    EXPECT_FALSE(m_man->getFeverGage()->isVisible());
    EXPECT_EQ(m_man->getFeverPoint(), 0.f);
    EXPECT_EQ(fill(), 0.f);
}

TEST_F(FeverGaugeTest, AGaugeWithoutCapacityNeverFills) {
    // A fever section below one whole point (an empty configuration, say).
    setFeverInfo(0.5f, {{ROCK, 1.f}});
    GameManager::getInstance()->onGameStart();
    win(ROCK);
    EXPECT_EQ(m_man->getFeverPoint(), 0.f);
    EXPECT_EQ(fill(), 0.f);
    EXPECT_EQ(feverModes(), 0);
}

} // namespace
