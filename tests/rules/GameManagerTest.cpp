/*
 * Drives GameManager through runs without any screen and checks its state together with the
 * broadcasts it sends. The fixture registers three listeners that write "name:event" into one
 * shared journal. Tests append what they expect to a second journal and compare the two as a
 * whole, so the order of events and of listeners counts as much as their presence. A bare node
 * serves as the view that carries the fever timers, and stepping frames moves those timers on. The
 * rest covers score and level changes, continues, boosts, the stored play count and listener
 * changes during a broadcast.
 */
#include "RulesTestSupport.h"

#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <memory>

namespace rules_test {
namespace {

using engine::RefPtr;

// Owns the listeners and the view; the manager is handed raw listener pointers.
class GameManagerTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        for (const char* name : {"scene", "view", "cloud"}) {
            m_listeners.push_back(std::make_unique<RecordingListener>(name, m_journal));
            manager()->addListener(m_listeners.back().get());
        }
        m_view = engine::Node::create();
        m_scene->addChild(m_view);
    }
    void TearDown() override {
        // The manager lets go of the view before the fixture drops its own reference and the base
        // class tears down the rest.
        manager()->setView(nullptr);
        m_view = nullptr;
        RulesTest::TearDown();
    }

    // Appends `event` for every listener to the expected journal.
    void expect(const std::string& event) {
        // One event becomes three entries: "draw" gives scene:draw, view:draw and cloud:draw.
        const Journal events = each(m_names, event);
        m_expected.insert(m_expected.end(), events.begin(), events.end());
    }
    // Steps frames until the journal grows; the number of frames stepped (0 when nothing came).
    int framesUntilBroadcast(int limit) {
        // Only growth of the journal is watched, so the three entries of one broadcast count as
        // one arrival. Counting starts afresh with each call, which makes a second result relative
        // to the first.
        const std::size_t before = m_journal.size();
        for (int frame = 1; frame <= limit; ++frame) {
            stepFrames(1);
            if (m_journal.size() != before) {
                return frame;
            }
        }
        return 0;
    }

    // Must list the same names in the same order as the registration in SetUp, or each expected
    // journal would be out of order.
    const std::vector<std::string> m_names{"scene", "view", "cloud"};
    Journal m_journal;
    Journal m_expected;
    // Declared after m_journal, so the listeners are destroyed before the journal they write to.
    std::vector<std::unique_ptr<RecordingListener>> m_listeners;
    RefPtr<engine::Node> m_view;
};

// A whole run driven without any screen: a bare node stands in for the play field so that the
// fever timers have a scheduler. Every broadcast reaches the listeners in registration order.
TEST_F(GameManagerTest, RunsAWholeRunWithoutAScreen) {
    GameManager* gm = manager();
    // The first recorder runs before the start broadcasts. The second runs inside onGameOver,
    // before "gameOver" is sent, and must already see the final state: game over set, pre game
    // over cleared and updates locked. The 4 it returns is what getRanking gives later.
    gm->setRunRecorders([this] { m_journal.push_back("record:start"); },
                        [this, gm] {
                            EXPECT_TRUE(gm->isGameOver());
                            EXPECT_FALSE(gm->isPreGameOver());
                            EXPECT_TRUE(gm->isUpdateLocked());
                            m_journal.push_back("record:end");
                            return GameManager::RunEndRecord{4, {}};
                        });

    // An amount of 0 means no boost, so no "boostStart" follows the start.
    gm->onEnterGame(GiftRewardItem{GiftType::NONE, 0});
    gm->setView(m_view);
    gm->onGameStart();
    m_expected.push_back("record:start");
    expect("normal");
    expect("start");
    EXPECT_EQ(gm->getPlayCount(), 1);
    EXPECT_FALSE(gm->isUpdateLocked());

    gm->onStartTimer();
    expect("startTimer");
    // 49 points stay in the first row; the single point after the loop reaches 50, where the
    // second row begins.
    for (int i = 0; i < 49; ++i) {
        gm->addScore(1);
    }
    EXPECT_EQ(gm->getLevelInfo().level, 1);
    gm->addScore(1);
    expect("level2");
    gm->onDrawBlock();
    expect("draw");

    // Fever on its timers: the alert one second before the end, both frame exact.
    gm->onFeverMode();
    expect("fever");
    EXPECT_EQ(gm->getGameMode(), FEVER);
    // Checked before any frame is stepped, so a wrong journal stops the test ahead of the timing
    // checks.
    ASSERT_EQ(m_journal, m_expected);
    // At 60 frames a second, 120 frames are 2 s and the 60 counted next bring it to 3 s, the whole
    // fever duration.
    EXPECT_EQ(framesUntilBroadcast(500), 120);
    expect("preFeverEnd");
    EXPECT_EQ(framesUntilBroadcast(500), 60);
    expect("normal");
    EXPECT_EQ(gm->getGameMode(), NORMAL);

    gm->setScore(120);
    expect("level3");

    // A loss during fever cancels its timers: the mode stays FEVER until the continue.
    gm->onFeverMode();
    expect("fever");
    // Half a second in, both timers are still waiting, so the loss really has something to cancel.
    stepFrames(30);
    gm->onPreGameOver();
    expect("preGameOver");
    EXPECT_FALSE(m_view->isScheduled(GameManager::kFeverEndKey));
    EXPECT_FALSE(m_view->isScheduled(GameManager::kFeverEndAlertKey));
    // 300 frames are well past the 150 that were left of this fever, so a timer that survived
    // would have shown up.
    EXPECT_EQ(framesUntilBroadcast(300), 0);
    EXPECT_EQ(gm->getGameMode(), FEVER);

    EXPECT_TRUE(gm->isContinuable());
    // The continue ends the fever first, which is why "normal" comes before "continue". It also
    // uses up the one continue of the run.
    gm->onContinue();
    expect("normal");
    expect("continue");
    EXPECT_FALSE(gm->isPreGameOver());
    EXPECT_FALSE(gm->isContinuable());

    gm->onStartTimer();
    expect("startTimer");
    gm->onPreGameOver();
    expect("preGameOver");
    gm->onGameOver();
    m_expected.push_back("record:end");
    expect("gameOver");
    gm->onGameOver(); // ignored: the run has ended

    EXPECT_EQ(m_journal, m_expected);
    // The score and the counters span the continue: both fevers are counted, the one cut short by
    // the loss included.
    EXPECT_EQ(gm->getScore(), 120);
    EXPECT_EQ(gm->getDrawCount(), 1);
    EXPECT_EQ(gm->getFeverModeCount(), 2);
    EXPECT_EQ(gm->getContinueCount(), 1);
    EXPECT_EQ(gm->getRanking(), 4);
    EXPECT_TRUE(gm->isNewRecord());
    EXPECT_TRUE(gm->isGameOver());
}

TEST_F(GameManagerTest, FeverWithoutAViewLastsUntilTheContinue) {
    GameManager* gm = manager();
    gm->onGameStart();
    engine::LogCapture log;
    gm->onFeverMode();
    EXPECT_TRUE(log.contains("fever mode without a view"));
    // 400 frames would be enough for a 3 s fever to end; without a view there is no timer to end
    // it.
    stepFrames(400);
    EXPECT_EQ(gm->getGameMode(), FEVER);
    // A loss followed by a continue is the way back to normal mode here.
    gm->onPreGameOver();
    gm->onContinue();
    EXPECT_EQ(gm->getGameMode(), NORMAL);
}

TEST_F(GameManagerTest, FeverTimersFireAtDurationMinusOneAndDuration) {
    struct Case {
        float duration;
        int alertFrame;
        int endFrame;
    };
    // The alert is due one second before the end: 1.5 s gives 0.5 s, or frame 30, and the end at
    // frame 90. With a duration of 1 s the alert has no delay left and comes on the first frame
    // stepped.
    for (const Case& c : {Case{3.f, 120, 180}, Case{1.5f, 30, 90}, Case{1.f, 1, 60}}) {
        SCOPED_TRACE(c.duration);
        // The section is read, changed in one field and written back, so the other fever values
        // stay as they were.
        FeverInfo fever = manager()->getConfig()->getFeverInfo();
        fever.duration = c.duration;
        manager()->getConfig()->setFeverInfo(fever);
        manager()->setView(m_view);
        m_journal.clear();
        manager()->onFeverMode();
        const int alert = framesUntilBroadcast(500);
        // The second count begins at the alert, so both are added to get the end frame measured
        // from the start of fever.
        const int end = alert + framesUntilBroadcast(500);
        EXPECT_EQ(alert, c.alertFrame);
        EXPECT_EQ(end, c.endFrame);
        // The last entry belongs to the listener registered last, so the closing broadcast went
        // through to the end of the list.
        EXPECT_EQ(m_journal.back(), "cloud:normal");
    }
}

TEST_F(GameManagerTest, PauseResumeEndRestartAndExit) {
    GameManager* gm = manager();
    gm->setView(m_view);
    gm->onGameStart();
    m_journal.clear();

    gm->onGamePause();
    gm->onGamePause(); // already paused: nothing
    EXPECT_TRUE(gm->isGamePaused());
    EXPECT_TRUE(gm->isUpdateLocked());
    expect("pause");
    // Without force, a resume is broadcast only if the game is paused, which is why two calls add
    // one event.
    gm->onGameResume(false);
    gm->onGameResume(false); // running: nothing
    expect("resume");
    gm->onGameResume(true); // forced: broadcast anyway
    expect("resume");
    EXPECT_FALSE(gm->isGamePaused());
    EXPECT_FALSE(gm->isUpdateLocked());

    gm->onLastFeverBlockHit();
    expect("lastFeverBlock");
    // Ending the game from a running state pauses it first, so listeners hear "pause" and then
    // "end".
    gm->onGameEnd();
    expect("pause");
    expect("end");

    // The score still moves the level after the end of the game, which gives the restart a score
    // and a level to clear.
    gm->setScore(60);
    expect("level2");
    gm->onGameRestart(); // starts over from idle, without a view
    expect("restart");
    expect("normal");
    expect("start");
    // A restart drops the view, so it has to be set again before fever mode can run on timers.
    EXPECT_EQ(gm->getView(), nullptr);
    EXPECT_EQ(gm->getScore(), 0);
    EXPECT_EQ(gm->getLevelInfo().level, 1);
    EXPECT_FALSE(gm->isGamePaused());

    // Leaving the game pauses it and then removes all listeners. The pause is still delivered
    // because the list is emptied afterwards.
    gm->onExitGame();
    expect("pause");
    EXPECT_EQ(m_journal, m_expected);
    EXPECT_EQ(gm->getListenerCount(), 0u);
    gm->onGameStart();
    EXPECT_EQ(m_journal, m_expected); // nobody listens any more
}

TEST_F(GameManagerTest, ScoreIsCappedAndPicksTheLastLevelItReaches) {
    struct Step {
        int score;
        int stored;
        int level;
        bool changed;
    };
    // The steps run in order and each starts from the level the one before left: 60 changes
    // nothing since 50 already chose level 2. Scores above 200 are cut to 200, a fall to 10 goes
    // back to level 1 with a broadcast, and a negative score is stored as it is.
    const Step steps[] = {
        {0, 0, 1, false},     {49, 49, 1, false},  {50, 50, 2, true},
        {60, 60, 2, false},   {150, 150, 3, true}, {200, 200, 3, false},
        {201, 200, 3, false}, {10, 10, 1, true},   {-5, -5, 1, false}, // matches no row: the level stays
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.score);
        m_journal.clear();
        manager()->setScore(s.score);
        EXPECT_EQ(manager()->getScore(), s.stored);
        EXPECT_EQ(manager()->getLevelInfo().level, s.level);
        EXPECT_EQ(m_journal, s.changed ? each(m_names, "level" + std::to_string(s.level)) : Journal{});
    }
    // 190 + 25 would be 215, so the cap holds for added points as well.
    manager()->setScore(190);
    manager()->addScore(25);
    EXPECT_EQ(manager()->getScore(), 200);
}

TEST_F(GameManagerTest, ResetTakesTheFirstRowAndClearsTheRun) {
    std::vector<LevelInfo> rows = manager()->getConfig()->getLevelInfos();
    rows[0].level = 7; // the first row is level 1 by its place, whatever it says
    rows[0].decreasePointPerSec = 4.f;
    manager()->getConfig()->setLevelInfos(rows);

    // These calls move the manager away from its idle state: boost item, view, score, mode and all
    // three counters, so the reset has something to clear in each.
    manager()->onEnterGame(GiftRewardItem{GiftType::BOOST, 9});
    manager()->setView(m_view);
    manager()->onGameStart();
    manager()->setScore(120);
    manager()->onFeverMode();
    manager()->onDrawBlock();
    manager()->onContinue();
    manager()->reset();

    GameManager* gm = manager();
    EXPECT_EQ(gm->getView(), nullptr);
    EXPECT_FALSE(gm->isUpdateLocked() || gm->isGamePaused() || gm->isPreGameOver() || gm->isGameOver());
    EXPECT_EQ(gm->getGameMode(), NORMAL);
    EXPECT_EQ(gm->getBoostItem().type, GiftType::NONE);
    EXPECT_EQ(gm->getBoostItem().amount, 0);
    EXPECT_FALSE(gm->isBoosting());
    EXPECT_EQ(gm->getDrawCount() + gm->getFeverModeCount() + gm->getContinueCount(), 0);
    // The reset takes the row at index 0 whole, including its own number 7; it does not search for
    // a row numbered 1.
    EXPECT_EQ(gm->getLevelInfo().level, 7);
    EXPECT_EQ(gm->getLevelInfo().decreasePointPerSec, 4.f);
    EXPECT_EQ(gm->getScore(), 0);
    // -1 stands for no ranking.
    EXPECT_EQ(gm->getRanking(), -1);
    // Listeners outlive a reset, whereas onExitGame removes them.
    EXPECT_EQ(gm->getListenerCount(), 3u);
}

TEST_F(GameManagerTest, ContinuableOnceWithEnoughScore) {
    struct Case {
        int score;
        int continues;
        bool continuable;
    };
    // 10 points are just enough. A high score does not help once a continue has been used.
    for (const Case& c : {Case{9, 0, false}, Case{10, 0, true}, Case{150, 0, true}, Case{150, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.score << " after " << c.continues);
        // Clears the continue count of the previous case, which would otherwise make the following
        // ones not continuable.
        manager()->reset();
        manager()->setScore(c.score);
        for (int i = 0; i < c.continues; ++i) {
            manager()->onContinue();
        }
        EXPECT_EQ(manager()->isContinuable(), c.continuable);
    }
}

TEST_F(GameManagerTest, BoostRunsOnlyForAPositiveAmount) {
    struct Case {
        GiftType type;
        int amount;
        bool boost;
    };
    // The amount alone decides: type NONE with 30 runs a boost, while type BOOST with 0 or -3 does
    // not.
    for (const Case& c : {Case{GiftType::BOOST, 0, false}, Case{GiftType::BOOST, -3, false},
                          Case{GiftType::BOOST, 30, true}, Case{GiftType::NONE, 30, true}}) {
        SCOPED_TRACE(c.amount);
        m_journal.clear();
        m_expected.clear();
        // The journal is cleared before this call, so the comparison below also shows that
        // entering the game broadcasts nothing.
        manager()->onEnterGame(GiftRewardItem{c.type, c.amount});
        manager()->onGameStart();
        expect("normal");
        expect("start");
        if (c.boost) {
            expect("boostStart");
        }
        EXPECT_EQ(m_journal, m_expected);
        EXPECT_EQ(manager()->hasBoostItem(), c.boost);
        EXPECT_EQ(manager()->isBoosting(), c.boost);
        // Sent in the cases without a boost too: the end is broadcast whether or not one was
        // running.
        manager()->onBoostEnd();
        EXPECT_FALSE(manager()->isBoosting());
        EXPECT_EQ(m_journal.back(), "cloud:boostEnd");
    }
}

TEST_F(GameManagerTest, PlayCountGrowsPerStartAndIsKept) {
    EXPECT_EQ(manager()->getPlayCount(), 0);
    manager()->onGameStart();
    manager()->onGameStart();
    // A restart counts as a start, which makes three.
    manager()->onGameRestart();
    EXPECT_EQ(manager()->getPlayCount(), 3);

    // Each start flushes: the file holds the count even without an orderly shutdown.
    std::ifstream file(engine::Settings::getInstance()->getFilePath());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    rapidjson::Document stored;
    stored.Parse(text.c_str());
    ASSERT_TRUE(stored.IsObject()) << text;
    ASSERT_TRUE(stored.HasMember("PLAY_COUNT")) << text;
    EXPECT_EQ(stored["PLAY_COUNT"].GetInt(), 3);
    // Drops the values held in memory, so the count read next has to come from the file.
    engine::Settings::destroyInstance();
    EXPECT_EQ(manager()->getPlayCount(), 3);
}

// The play count saturates at the int range, never goes backwards, and reads a stored value
// beyond that range as the nearest int.
TEST_F(GameManagerTest, PlayCountSaturatesAndNeverGoesBackwards) {
    // INT_MAX - 1 takes the last step up and INT_MAX stays put. 4294967296 is 2^32, which a plain
    // cast to a 32-bit int would turn into 0; it is left untouched in the store and read as
    // INT_MAX. A negative count is treated as 0, so the first start makes it 1.
    const struct {
        std::int64_t stored;
        std::int64_t storedAfterStart;
        int read;
    } cases[] = {
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX - 1, INT_MAX, INT_MAX},
        {4294967296, 4294967296, INT_MAX},
        {-3, 1, 1},
    };
    for (const auto& c : cases) {
        // Written straight into the settings, since starting games could not reach these values in
        // reasonable time.
        engine::Settings::getInstance()->setInt(GameManager::kPlayCountKey, c.stored);
        manager()->onGameStart();
        EXPECT_EQ(engine::Settings::getInstance()->getInt(GameManager::kPlayCountKey), c.storedAfterStart)
            << c.stored;
        EXPECT_EQ(manager()->getPlayCount(), c.read) << c.stored;
    }
}

TEST_F(GameManagerTest, ListenersAreUniqueOrderedAndWalkedOverASnapshot) {
    GameManager* gm = manager();
    // A second registration neither adds an entry nor moves the listener, so one removal from
    // three leaves two.
    gm->addListener(m_listeners[0].get()); // already registered
    gm->removeListener(m_listeners[1].get());
    RecordingListener stranger("stranger", m_journal);
    gm->removeListener(&stranger); // never registered
    EXPECT_EQ(gm->getListenerCount(), 2u);
    gm->onDrawBlock();
    EXPECT_EQ(m_journal, (Journal{"scene:draw", "cloud:draw"}));

    // A handler that unregisters a later listener and registers a new one: the later one is
    // skipped and the new one hears only the next broadcast.
    struct Reshuffler : GameListener {
        GameManager* gm;
        GameListener* leaving;
        GameListener* arriving;
        void onDrawBlock() override {
            // Runs in the middle of the broadcast and so changes the list while the manager is
            // walking it.
            gm->removeListener(leaving);
            gm->addListener(arriving);
        }
    } reshuffler;
    reshuffler.gm = gm;
    reshuffler.leaving = m_listeners[2].get();
    reshuffler.arriving = &stranger;
    // Taking the listeners out and adding them again puts the reshuffler ahead of "cloud", so
    // "cloud" is still waiting its turn when it is unregistered.
    gm->removeListener(m_listeners[0].get());
    gm->removeListener(m_listeners[2].get());
    gm->addListener(&reshuffler);
    gm->addListener(m_listeners[2].get());
    m_journal.clear();
    // Nobody writes: "cloud" is gone before its turn and the stranger was not in the snapshot. The
    // reshuffler itself records nothing.
    gm->onDrawBlock();
    EXPECT_EQ(m_journal, Journal{});
    // The handler runs again, but its removal finds nothing and its addition is a duplicate, so
    // the stranger hears the event once.
    gm->onDrawBlock();
    EXPECT_EQ(m_journal, Journal{"stranger:draw"});
    // Both are local objects, so they must be unregistered before they go out of scope and leave
    // the manager with dangling pointers.
    gm->removeListener(&reshuffler);
    gm->removeListener(&stranger);
}

TEST_F(GameManagerTest, GameOverWithoutRecordersLeavesTheRankingOut) {
    manager()->setScore(30);
    manager()->onGameOver();
    // The ranking keeps its unset value when no recorder supplies one; the end of the run is
    // broadcast all the same.
    EXPECT_EQ(manager()->getRanking(), -1);
    EXPECT_FALSE(manager()->isNewRecord());
    EXPECT_EQ(m_journal, each(m_names, "gameOver"));
}

// The shipped level table, climbed one point at a time, changes level once per row, in order.
TEST_F(GameManagerTest, ShippedLevelTableIsClimbedRowByRow) {
    std::ifstream file(std::string(TUK_ASSETS_DIR) + "/plain/config/game_config.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(GameConfiguration::getInstance()->parse(text));
    const std::vector<LevelInfo> rows = manager()->getConfig()->getLevelInfos();
    // With fewer than two rows there would be no level change to expect and the climb would prove
    // nothing.
    ASSERT_GE(rows.size(), 2u);
    // Takes the first row of the table just parsed in place of the one chosen from the earlier
    // configuration.
    manager()->reset();
    EXPECT_EQ(manager()->getLevelInfo().level, 1);

    Journal expected;
    // Starts at 1 because the reset already stands on the first row. The row at index i must carry
    // the number i + 1, so a gap in the shipped numbering fails the comparison.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        expected.push_back("scene:level" + std::to_string(i + 1));
    }
    // With only "scene" left, each level change adds a single entry.
    manager()->removeListener(m_listeners[1].get());
    manager()->removeListener(m_listeners[2].get());
    const int maxScore = manager()->getConfig()->getMaxScore();
    // Ends because the score grows by one per pass until it equals the maximum.
    while (manager()->getScore() < maxScore) {
        manager()->addScore(1);
    }
    EXPECT_EQ(m_journal, expected);
    // The last row must begin at or below the maximum score, or it could never be reached.
    EXPECT_EQ(manager()->getLevelInfo().level, manager()->getConfig()->getMaxLevelInfo().level);
}

} // namespace
} // namespace rules_test
