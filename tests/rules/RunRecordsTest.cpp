/*
 * Plays whole runs against the game manager and checks what they leave recorded. RunRecords,
 * installed in SetUp, follows the calls that run() makes, and its results are read from the
 * manager's ranking and unlocked characters, the ranking store, the package statistics and the
 * lines JournalServices collects. Much of this sits in singletons, which TearDown destroys so that
 * counts do not reach the next test. Two tests change the setting: one sends the records to the
 * desktop services, the other starts the singletons again over a prepared settings file.
 */
#include "rules/RunRecords.h"

#include "engine/base/Log.h"
#include "engine/platform/JavaCalls.h"
#include "engine/platform/Settings.h"
#include "framework/ZFDirector.h"
#include "framework/ZFJSON.h"
#include "host/AnalyticsSink.h"
#include "host/GamesService.h"
#include "host/Security.h"
#include "player/CharacterManager.h"
#include "player/RankingManager.h"
#include "plugins/PluginPlay.h"
#include "rules/RunRecordServices.h"

#include "RulesTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Writes down every event and submission as one line each.
class JournalServices : public RunRecordServices {
public:
    // Without parameters the line ends after the name, so a start reads "event game_play". The
    // tests compare the whole text, which makes the key order of the JSON part of what they
    // expect.
    void logEvent(const std::string& name, const zanfir::ZFValueMap& params) override {
        lines.push_back("event " + name + (params.empty() ? "" : " " + zanfir::ZFJSON::toJSON(params)));
    }
    void submitScore(const std::string& leaderboardId, int score) override {
        lines.push_back("submit " + leaderboardId + " " + std::to_string(score));
    }
    // Events and submissions share one list, so their order relative to each other can be checked.
    std::vector<std::string> lines;
};

// One package: "first" is free, "runner" unlocks at one run played, "scorer" and "twin" at a
// best score of 5; the last three keep total score, runs lost and fever modes counted.
const char* const kCatalogue = R"({
  "package_order": ["p"],
  "packages": [{"pack_id": "p", "name": "P", "characters": [
    {"char_id": "first", "name": "First", "unlock_type": 0, "unlock_amount": 0, "unlock_desc": "",
     "fever_gage_pos_x": 0, "fever_gage_pos_y": 0},
    {"char_id": "scorer", "name": "Scorer", "unlock_type": 1, "unlock_amount": 5, "unlock_desc": "",
     "fever_gage_pos_x": 0, "fever_gage_pos_y": 0},
    {"char_id": "twin", "name": "Twin", "unlock_type": 1, "unlock_amount": 5, "unlock_desc": "",
     "fever_gage_pos_x": 0, "fever_gage_pos_y": 0},
    {"char_id": "runner", "name": "Runner", "unlock_type": 3, "unlock_amount": 1, "unlock_desc": "",
     "fever_gage_pos_x": 0, "fever_gage_pos_y": 0},
    {"char_id": "grinder", "name": "Grinder", "unlock_type": 2, "unlock_amount": 100000, "unlock_desc": "",
     "fever_gage_pos_x": 0, "fever_gage_pos_y": 0},
    {"char_id": "loser", "name": "Loser", "unlock_type": 4, "unlock_amount": 100, "unlock_desc": "",
     "fever_gage_pos_x": 0, "fever_gage_pos_y": 0},
    {"char_id": "hot", "name": "Hot", "unlock_type": 6, "unlock_amount": 100, "unlock_desc": "",
     "fever_gage_pos_x": 0, "fever_gage_pos_y": 0}]}]
})";

class RunRecordsTest : public rules_test::RulesTest {
protected:
    void SetUp() override {
        // The base goes first: it makes the scene that m_view joins below, and the configuration
        // and manager that RunRecords needs.
        RulesTest::SetUp();
        ASSERT_TRUE(host::registerSecurity());
        CharacterManager* characters = CharacterManager::getInstance();
        characters->setAssetKey("tuk-test-asset-key-0123456789abc");
        ASSERT_TRUE(characters->init(kCatalogue));
        RankingManager::init();
        // The address of m_services is handed over, so the object is a fixture member that lasts
        // for the whole test. The name "board" comes back in the expected submit lines.
        RunRecords::install(manager(), &m_services, "board");
        m_view = engine::Node::create();
        m_scene->addChild(m_view);
    }
    void TearDown() override {
        // The managers built on top go first, then the Java-call registrations, and the base's
        // world last.
        CharacterManager::destroyInstance();
        RankingManager::destroyInstance();
        engine::JavaCalls::clear();
        RulesTest::TearDown();
    }
    // A run: start, `score` points, `fevers` fever modes, `draws` draws, optionally a continue.
    void run(int score, int fevers = 0, int draws = 0, bool continued = false) {
        GameManager* gm = manager();
        // Entering clears the ranking and the unlocked characters of the run before, so a test can
        // call run() several times.
        gm->onEnterGame(GiftRewardItem{});
        gm->setView(m_view.get());
        gm->onGameStart();
        for (int i = 0; i < fevers; ++i) {
            // No fever mode is ended in between; each call counts as one, so fevers = 2 is
            // recorded as "fever":2.
            gm->onFeverMode();
        }
        for (int i = 0; i < draws; ++i) {
            gm->onDrawBlock();
        }
        if (continued) {
            // A continued run passes onPreGameOver twice but onGameOver once, and it must still
            // count as a single loss.
            gm->onPreGameOver();
            gm->onContinue();
        }
        // The score is set in one step just before the end. The test configuration caps it at 200,
        // so larger values cannot be tried through run().
        gm->setScore(score);
        gm->onPreGameOver();
        gm->onGameOver();
    }
    // Fetched anew on each call, because a pointer taken before destroyInstance would belong to
    // the manager that is gone.
    static PackageDB* record() { return CharacterManager::getInstance()->getPackageDB("p"); }

    JournalServices m_services;
    engine::RefPtr<engine::Node> m_view;
};

TEST_F(RunRecordsTest, ScoreBuckets) {
    const struct {
        int score;
        const char* range;
    } cases[] = {{1, "1 ~ 100"},     {100, "1 ~ 100"},     {101, "101 ~ 200"}, {700, "601 ~ 700"},
                 {701, "701 ~ 800"}, {800, "701 ~ 800"},   {801, "801 ~ 850"}, {850, "801 ~ 850"},
                 {851, "851 ~ 900"}, {1004, "1001 ~ 1050"}};
    // Buckets are 100 wide up to 800 and 50 wide above, and the upper end belongs to its bucket:
    // 800 is still in "701 ~ 800", while 801 opens the next. 1004 lies 203 above 801, which is
    // four whole steps of 50, so its bucket starts at 801 + 200 = 1001.
    for (const auto& c : cases) {
        EXPECT_EQ(RunRecords::scoreRange(c.score), c.range) << c.score;
    }
}

TEST_F(RunRecordsTest, ScoringRunWritesEverythingInOrder) {
    run(150, /*fevers=*/2, /*draws=*/3, /*continued=*/true);
    // "first_fever" and "continue" are flags, not counts: "first_fever" is 1 here although there
    // were two fever modes.
    EXPECT_EQ(m_services.lines,
              (std::vector<std::string>{
                  "event game_play",
                  R"(event game_result {"continue":1,"draw":3,"fever":2,"first_fever":1,"score":150,)"
                  R"("score_range":"101 ~ 200"})",
                  "submit board 150"}));
    GameManager* gm = manager();
    EXPECT_EQ(gm->getRanking(), RankingManager::getNewRanking(150));
    // 150 is above the default table's lowest entry, 118, which is enough for place 10.
    EXPECT_EQ(gm->getRanking(), 10);
    EXPECT_TRUE(gm->isNewRecord());
    EXPECT_EQ(RankingManager::getBestScore(), 150);
    // The statistics were counted and committed: they survive the manager.
    CharacterManager::destroyInstance();
    // The new manager has nothing in memory, so the numbers below can come only from storage. It
    // gets the same key and catalogue as the first one.
    CharacterManager* characters = CharacterManager::getInstance();
    characters->setAssetKey("tuk-test-asset-key-0123456789abc");
    ASSERT_TRUE(characters->init(kCatalogue));
    EXPECT_EQ(record()->getFieldValue(PackageDB::BEST_SCORE), 150);
    EXPECT_EQ(record()->getFieldValue(PackageDB::TOTAL_SCORE), 150);
    EXPECT_EQ(record()->getFieldValue(PackageDB::GAME_PLAY), 1);
    EXPECT_EQ(record()->getFieldValue(PackageDB::GAME_OVER), 1);
    EXPECT_EQ(record()->getFieldValue(PackageDB::FEVER), 2);
}

TEST_F(RunRecordsTest, RunWithoutFeverOrContinueSaysSo) {
    run(40);
    // Stops here on a wrong count, because the next check reads the list by index.
    ASSERT_EQ(m_services.lines.size(), 3u);
    EXPECT_EQ(m_services.lines[1], R"(event game_result {"continue":0,"draw":0,"fever":0,"first_fever":0,)"
                                   R"("score":40,"score_range":"1 ~ 100"})");
    EXPECT_EQ(manager()->getRanking(), -1); // the default table's lowest is 118
    EXPECT_FALSE(manager()->isNewRecord());
}

TEST_F(RunRecordsTest, RunOfScoreZeroStillCountsPlayedAndLost) {
    // A stored best of 7 makes an overwrite visible, since a run that wrote its 0 would lower it.
    // The package statistics keep a best score of their own, which is why that one can be 0 below.
    ASSERT_TRUE(RankingManager::setBestScore(7));
    run(0, /*fevers=*/1);
    // With no score there is neither a result event nor a submission, only the start.
    EXPECT_EQ(m_services.lines, (std::vector<std::string>{"event game_play"}));
    EXPECT_EQ(manager()->getRanking(), -1);
    EXPECT_EQ(RankingManager::getBestScore(), 7);
    EXPECT_EQ(record()->getFieldValue(PackageDB::BEST_SCORE), 0);
    EXPECT_EQ(record()->getFieldValue(PackageDB::TOTAL_SCORE), 0);
    EXPECT_EQ(record()->getFieldValue(PackageDB::GAME_PLAY), 1);
    EXPECT_EQ(record()->getFieldValue(PackageDB::GAME_OVER), 1);
    EXPECT_EQ(record()->getFieldValue(PackageDB::FEVER), 1);
    // "runner" unlocks at one run played, score or not.
    const std::vector<Character> unlocked = manager()->getUnlockedCharacters();
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(unlocked[0].charId, "runner");
}

// Known before onGameOver is broadcast; in the character manager's order; emptied by reset.
TEST_F(RunRecordsTest, CharactersUnlockedTogetherAreAllKept) {
    // Reads the manager from inside the broadcast; looking after run() returns could not tell
    // whether the values were there in time. ranking starts at 0, which differs from the expected
    // 10, so a handler that is not called shows up.
    struct Reader : GameListener {
        void onGameOver() override {
            ranking = GameManager::getInstance()->getRanking();
            for (const Character& c : GameManager::getInstance()->getUnlockedCharacters()) {
                ids.push_back(c.charId);
            }
        }
        int ranking = 0;
        std::vector<std::string> ids;
    } reader;
    // The manager is given the address of a local object, so it has to be taken off again before
    // the test ends.
    manager()->addListener(&reader);
    run(200); // the test configuration caps scores at 200
    EXPECT_EQ(reader.ranking, 10);
    // A score of 200 passes the limit of 5 for "scorer" and "twin", and the one run played unlocks
    // "runner". "grinder" needs 100000 points in total, and "loser" and "hot" need 100 of their
    // counts, so they stay locked.
    EXPECT_EQ(reader.ids, (std::vector<std::string>{"scorer", "twin", "runner"}));
    manager()->removeListener(&reader);
    manager()->onEnterGame(GiftRewardItem{});
    EXPECT_TRUE(manager()->getUnlockedCharacters().empty());
    EXPECT_EQ(manager()->getRanking(), -1);
}

// The real facades: the desktop's analytics file and local games service receive the records.
TEST_F(RunRecordsTest, PluginsCarryTheRecordsToTheAnalyticsFileAndTheLeaderboard) {
    host::AnalyticsSink analytics;
    host::GamesService games;
    // Both are registered before the sign-in and the run, so that the plugin calls find them.
    ASSERT_TRUE(analytics.registerMethods());
    ASSERT_TRUE(games.registerMethods());
    zanfir::PluginPlay::signIn(true);
    stepFrames(30); // the local sign-in takes 0.3 s
    ASSERT_TRUE(games.isSignedIn());
    RunRecords::installWithPlugins(manager());
    run(120, /*fevers=*/1);
    std::ifstream in(host::AnalyticsSink::filePath());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(R"("name":"game_play")"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(R"("first_fever":1)"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(R"("score_range":"101 ~ 200")"), std::string::npos) << text.str();
    EXPECT_EQ(games.getBestScores().at(RunRecords::kLeaderboardId), 120);
}

// What a launch and a run write over (the ranking table, the best score, the play and launch
// counts) is kept aside with one line each when the stored value is of another kind than the
// one its reader stores, e.g. from a hand-edited file.
TEST_F(RunRecordsTest, StoredValuesOfAnotherKindAreKeptBeforeALaunchAndARunWriteOverThem) {
    // kept is the text the backup must hold: a stored JSON string loses its quotes, so "1500"
    // becomes 1500, while other values keep their spelling, such as [7] or null.
    const struct {
        const char* key;
        const char* stored; // as it stands in the file
        const char* kept;
    } cases[] = {
        {RankingManager::kRankingKey, "12345", "12345"},
        {RankingManager::kRankingKey, R"({"ranking":1,"score":5,"name":"AAA"})",
         R"({"ranking":1,"score":5,"name":"AAA"})"},
        {RankingManager::kBestScoreKey, R"("1500")", "1500"},
        {RankingManager::kBestScoreKey, "1500.5", "1500.5"},
        {GameManager::kPlayCountKey, R"("7")", "7"},
        {GameManager::kPlayCountKey, "[7]", "[7]"},
        {zanfir::ZFDirector::kRunCountKey, R"("12")", "12"},
        {zanfir::ZFDirector::kRunCountKey, "null", "null"},
    };
    for (const auto& c : cases) {
        // The checks below are the same for all the rows, so the trace names the key and value
        // that failed.
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        RankingManager::destroyInstance();
        zanfir::ZFDirector::end();
        engine::Settings::destroyInstance();
        // Written while no settings object is in memory, since a living one would not notice the
        // new text. The stream is a temporary that closes at the end of this statement, so the
        // file is complete before the launch below reads it.
        std::ofstream(m_dir + "/data/" + engine::Settings::kFileName)
            << "{\"" << c.key << "\": " << c.stored << "}";
        engine::LogCapture log;
        // Every row goes through a launch and a run, because the keys are written at different
        // points: a launch counts itself, a run adds its play and its score.
        zanfir::ZFDirector::init();
        RankingManager::init();
        run(150);
        engine::Settings* settings = engine::Settings::getInstance();
        const std::string backup = engine::Settings::backupKey(c.key);
        EXPECT_EQ(settings->getString(backup), c.kept);
        EXPECT_NE(settings->getKind(c.key), engine::Settings::Kind::Other);
        std::size_t lines = 0;
        for (const std::string& line : log.lines()) {
            lines += line.find(backup) != std::string::npos ? 1 : 0;
        }
        // Exactly one: none would mean the value was moved aside silently, two that a later write
        // in the same run moved something aside again.
        EXPECT_EQ(lines, 1u);
        // On disk, so the copy survives the next start.
        engine::Settings::destroyInstance();
        EXPECT_EQ(engine::Settings::getInstance()->getString(backup), c.kept);
    }
}

} // namespace
