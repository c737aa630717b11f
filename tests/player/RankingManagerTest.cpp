/*
 * Drives the static ranking table through the real Settings store, using the private data folder
 * that PlayerTest sets up. A test puts text under RANKING or BEST_SCORE, lets
 * RankingManager::init() load it, then compares the table in memory with the text stored under the
 * key. The expected rules are ten records, highest score first, ranked 1 to 10, and a stored value
 * that can't be loaded is copied to a backup key before the default table replaces it. Manager and
 * settings outlive a single call, so tests must destroy them to imitate a new launch.
 */
#include "player/RankingManager.h"

#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "player/NameAlphabet.h"

#include "PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

class RankingManagerTest : public player_test::PlayerTest {
protected:
    void SetUp() override {
        // The ranking lives in static state, so it is dropped before the base class moves Settings
        // to a new data folder; otherwise a table from the test before could still be in memory.
        RankingManager::destroyInstance();
        PlayerTest::SetUp();
    }
    void TearDown() override {
        // The ranking goes first, while the settings and the data folder it was loaded from still
        // exist.
        RankingManager::destroyInstance();
        PlayerTest::TearDown();
    }
    // Quits (the settings file is reloaded) and starts the ranking again.
    static void restart() {
        // Hides PlayerTest::restart, which would start the character manager instead. Both
        // singletons have to go: with the old Settings still alive, init() would read values from
        // memory and prove nothing about the file.
        RankingManager::destroyInstance();
        engine::Settings::destroyInstance();
        RankingManager::init();
    }
    static std::vector<int> scores() {
        std::vector<int> out;
        for (const RankingRecord& r : RankingManager::getRecords()) {
            out.push_back(r.score);
        }
        return out;
    }
    static void expectRenumbered() {
        const std::vector<RankingRecord> table = RankingManager::getRecords();
        // The fatal assertion leaves only this helper, not the test that called it.
        ASSERT_EQ(table.size(), 10u);
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(table[i].ranking, static_cast<int>(i) + 1);
        }
    }
};

// Must match the default table of RankingManager, highest first. Several tests also lean on single
// entries: 777 is fourth, 309 ninth and 118 tenth.
const std::vector<int> kDefaultScores = {1004, 999, 820, 777, 611, 500, 430, 419, 309, 118};

TEST_F(RankingManagerTest, FirstLaunchStoresTheDefaultTable) {
    RankingManager::init();
    EXPECT_EQ(scores(), kDefaultScores);
    expectRenumbered();
    EXPECT_EQ(settings()->getString("RANKING"), RankingManager::toJson());
    // A tie ranks ahead of the older record, so 118 equals the last score and still earns place
    // 10, while 117 is one point short and gives -1.
    EXPECT_EQ(RankingManager::getNewRanking(118), 10);
    EXPECT_EQ(RankingManager::getNewRanking(117), -1);
    EXPECT_EQ(RankingManager::getNewRanking(5000), 1);
    EXPECT_FALSE(RankingManager::isNewRecord(0));
    // The names are three letters of the name-entry alphabet.
    for (const RankingRecord& r : RankingManager::getDefaultRecords()) {
        ASSERT_EQ(r.name.size(), 3u) << r.name;
        for (char c : r.name) {
            EXPECT_NE(NameAlphabet::indexOf(std::string(1, c)), -1) << r.name;
        }
    }
    const std::string json = settings()->getString("RANKING");
    // rfind with position 0 is a prefix test. It fixes the member order ranking, score, name in
    // the stored text.
    EXPECT_EQ(json.rfind(R"([{"ranking":1,"score":1004,"name":")", 0), 0u) << json;
}

TEST_F(RankingManagerTest, EqualScoreTakesThePlaceAheadAndTheLastDropsOut) {
    RankingManager::init();
    // 777 is already in fourth place. The new record takes place 4, the old 777 moves to 5, and
    // everything below shifts by one, so 309 goes from ninth to tenth and 118 falls out.
    RankingManager::setNewRecord(777, "NEW", true);
    const std::vector<RankingRecord> table = RankingManager::getRecords();
    EXPECT_EQ(table[3], (RankingRecord{4, 777, "NEW"}));
    EXPECT_EQ(table[4].score, 777);
    EXPECT_EQ(table[4].ranking, 5);
    EXPECT_NE(table[4].name, "NEW");
    EXPECT_EQ(table.back().score, 309); // the former tenth (118) is gone
    expectRenumbered();
    // Saved, and the table survives a restart.
    restart();
    EXPECT_EQ(RankingManager::getRecords(), table);
}

TEST_F(RankingManagerTest, SetRecordWithoutSaveKeepsTheStoredText) {
    RankingManager::init();
    const std::string before = settings()->getString("RANKING");
    // With false as the last argument the record changes only the table in memory; the text under
    // RANKING follows once save() is called.
    RankingManager::setRecord(RankingRecord{1, 2000, "ABC"}, false);
    EXPECT_EQ(RankingManager::getRecords().front(), (RankingRecord{1, 2000, "ABC"}));
    EXPECT_EQ(settings()->getString("RANKING"), before);
    RankingManager::save();
    EXPECT_NE(settings()->getString("RANKING"), before);
}

TEST_F(RankingManagerTest, ScoresBelowTheTableChangeNothing) {
    RankingManager::init();
    RankingManager::setNewRecord(50, "LOW", true);
    EXPECT_EQ(scores(), kDefaultScores);
}

TEST_F(RankingManagerTest, BestScoreIsOnlyRaised) {
    // There is no init() before this: the best score has its own key and can be read and raised
    // without the table.
    EXPECT_EQ(RankingManager::getBestScore(), 0);
    EXPECT_TRUE(RankingManager::setBestScore(40));
    EXPECT_FALSE(RankingManager::setBestScore(30));
    // An equal score is no improvement, so 40 against 40 returns false just like 30 does.
    EXPECT_FALSE(RankingManager::setBestScore(40));
    EXPECT_EQ(RankingManager::getBestScore(), 40);
    restart();
    EXPECT_EQ(RankingManager::getBestScore(), 40);
}

TEST_F(RankingManagerTest, StoredTableIsSortedOnLoad) {
    std::string json = "[";
    for (int i = 0; i < 10; ++i) {
        // Builds ten valid records in rising order, 0 to 90, all claiming rank 1. Loading must
        // therefore both reverse them and give out fresh ranks instead of believing the stored
        // ones.
        json += std::string(i ? "," : "") + R"({"ranking":1,"score":)" + std::to_string(i * 10) +
                R"(,"name":"AAA"})";
    }
    settings()->setString("RANKING", json + "]");
    RankingManager::init();
    EXPECT_EQ(scores(), (std::vector<int>{90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
    expectRenumbered();
    // Wrong order or ranks are repaired on load and don't count as a bad table, so no backup is
    // made.
    EXPECT_FALSE(settings()->hasKey("backup_RANKING"));
}

TEST_F(RankingManagerTest, DiagnosticText) {
    RankingManager::init();
    const std::string text = RankingManager::toString();
    EXPECT_EQ(text.rfind("RankingManager [\nranking: 1 score: 1004 name: ", 0), 0u);
    EXPECT_EQ(text.back(), ']');
    // One line break after the opening bracket plus one for each of the ten records makes 11.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
}

// A bad stored table is kept aside, never overwritten, and the default table starts.
TEST_F(RankingManagerTest, BadStoredTablesAreKeptAsideUnderFreshKeys) {
    // Nine valid records: the only thing wrong is the count, one short of ten.
    const std::string nine = [] {
        std::string s = "[";
        for (int i = 0; i < 9; ++i) {
            s += std::string(i ? "," : "") + R"({"ranking":1,"score":5,"name":"AAA"})";
        }
        return s + "]";
    }();
    // Cuts the closing bracket off the nine and appends two more records, giving eleven, one too
    // many.
    const std::string eleven = nine.substr(0, nine.size() - 1) + R"(,{"ranking":1,"score":5,"name":"AAA"},)" +
                               R"({"ranking":1,"score":5,"name":"AAA"}])";
    // Ten records of which the seventh (i == 6) has its score as a text, so one wrong member in
    // the middle must reject the whole table.
    const std::string badMember = [] {
        std::string s = "[";
        for (int i = 0; i < 10; ++i) {
            s += std::string(i ? "," : "") + (i == 6 ? R"({"ranking":1,"score":"5","name":"AAA"})"
                                                     : R"({"ranking":1,"score":5,"name":"AAA"})");
        }
        return s + "]";
    }();
    // Nine good records followed by the given one, so the count is right and only the last record
    // can be the cause of a rejection.
    const auto withLast = [](const std::string& record) {
        std::string s = "[";
        for (int i = 0; i < 9; ++i) {
            s += R"({"ranking":1,"score":5,"name":"AAA"},)";
        }
        return s + record + "]";
    };
    // Ordered from broken text, through wrong shape and wrong count, to single bad records:
    // lower-case letters, two letters, a letter outside the alphabet and a negative score. The
    // position in this list decides the backup key expected below.
    const std::vector<std::string> bad = {"not json",
                                          "{}",
                                          "[]",
                                          nine,
                                          eleven,
                                          badMember,
                                          "[1,2,3,4,5,6,7,8,9,10]",
                                          withLast(R"({"ranking":1,"score":5,"name":"abc"})"),
                                          withLast(R"({"ranking":1,"score":5,"name":"AB"})"),
                                          withLast(R"({"ranking":1,"score":5,"name":"\u00c9AA"})"),
                                          withLast(R"({"ranking":1,"score":-5,"name":"AAA"})")};
    for (std::size_t i = 0; i < bad.size(); ++i) {
        settings()->setString("RANKING", bad[i]);
        // restart() loads the settings file anew, so the bad text has to be on disk first.
        ASSERT_TRUE(settings()->flush());
        engine::LogCapture log;
        restart();
        // Settings persist from round to round, so each bad table finds the earlier backups in
        // place and needs the next free key: index 0 gives backup_RANKING, index 1 gives
        // backup_RANKING_2, and index 10 gives backup_RANKING_11.
        const std::string key = i == 0 ? "backup_RANKING" : "backup_RANKING_" + std::to_string(i + 1);
        EXPECT_EQ(settings()->getString(key), bad[i]) << i;
        EXPECT_EQ(log.problemCount(), 1u) << i;
        EXPECT_TRUE(log.contains(key)) << i;
        EXPECT_EQ(scores(), kDefaultScores) << i;
        EXPECT_EQ(settings()->getString("RANKING"), RankingManager::toJson()) << i;
    }
    // The earlier backups are untouched and a good table loads without a new backup.
    EXPECT_EQ(settings()->getString("backup_RANKING"), "not json");
    restart();
    // With eleven bad tables the next free key would be backup_RANKING_12; it must not appear,
    // because the default table stored in the last round loads normally.
    EXPECT_FALSE(settings()->hasKey("backup_RANKING_" + std::to_string(bad.size() + 1)));
}

// A table stored as another kind than a text (a hand-edited or foreign file) is kept aside as its
// JSON text, with one line, before the default table is written over it; the same goes for a
// best score that is not an integer when a new best score is stored.
TEST_F(RankingManagerTest, StoredValuesOfAnotherKindAreKeptAside) {
    // Each value stands for both keys, except that an integer is a good best score: a text then.
    const struct {
        const char* raw;
        const char* best;
        const char* bestKept;
    } kinds[] = {{"12345", R"("12345")", "12345"},
                 {"1.5", "1.5", "1.5"},
                 {"true", "true", "true"},
                 {"null", "null", "null"},
                 {R"({"ranking":1,"score":5,"name":"AAA"})", R"({"a":[]})", R"({"a":[]})"},
                 {R"([{"ranking":1,"score":5,"name":"AAA"}])", "[5]", "[5]"}};
    for (const auto& [raw, best, bestKept] : kinds) {
        SCOPED_TRACE(raw);
        RankingManager::destroyInstance();
        engine::Settings::destroyInstance();
        // The file is written directly, with no Settings instance alive, because setString could
        // only store a text. The temporary stream closes at the end of the statement, so the file
        // is complete before init() opens it. It also replaces the previous round's file, which is
        // why the plain backup key is free every time.
        std::ofstream(m_dir + engine::Settings::kFileName)
            << R"({"RANKING": )" << raw << R"(, "BEST_SCORE": )" << best << "}";
        engine::LogCapture log;
        RankingManager::init();
        EXPECT_EQ(settings()->getString("backup_RANKING"), raw);
        EXPECT_EQ(log.problemCount(), 1u);
        EXPECT_TRUE(log.contains("backup_RANKING"));
        EXPECT_EQ(scores(), kDefaultScores);
        EXPECT_EQ(settings()->getString("RANKING"), RankingManager::toJson());

        // A best score of the wrong kind reads as 0, so 40 counts as an improvement; storing it is
        // what would destroy the old value, hence the copy and the second log line.
        EXPECT_EQ(RankingManager::getBestScore(), 0);
        EXPECT_TRUE(RankingManager::setBestScore(40));
        EXPECT_EQ(settings()->getString("backup_BEST_SCORE"), bestKept);
        EXPECT_EQ(log.problemCount(), 2u);
        EXPECT_TRUE(log.contains("backup_BEST_SCORE"));
        // Kept on disk: both copies survive a restart, and no third line comes.
        restart();
        EXPECT_EQ(settings()->getString("backup_RANKING"), raw);
        EXPECT_EQ(settings()->getString("backup_BEST_SCORE"), bestKept);
        EXPECT_EQ(RankingManager::getBestScore(), 40);
        // The same capture has been listening since before the first init(), so a repeated backup
        // during the restart would raise the count to 3.
        EXPECT_EQ(log.problemCount(), 2u);
    }
}

// A best score beyond the int range reads as the highest int, so no run writes over it.
TEST_F(RankingManagerTest, HugeStoredBestScoreIsNotWrittenOver) {
    // 4294967296 is 2 to the power 32. Cut down to a 32-bit int it would become 0, and a run of
    // 5000 would then replace it; clamping to INT_MAX makes 5000 lose the comparison.
    settings()->setInt("BEST_SCORE", 4294967296);
    EXPECT_EQ(RankingManager::getBestScore(), INT_MAX);
    EXPECT_FALSE(RankingManager::setBestScore(5000));
    EXPECT_EQ(settings()->getInt("BEST_SCORE"), 4294967296);
}

// A record the table could not load again is refused rather than stored.
TEST_F(RankingManagerTest, SetRecordRefusesWhatCouldNotLoadAgain) {
    RankingManager::init();
    for (const RankingRecord& record :
         {RankingRecord{1, 5000, "ab"}, RankingRecord{1, 5000, "ABCD"}, RankingRecord{1, -1, "ABC"}}) {
        // In a debug build the call runs in a child process that must die with this message. In a
        // release build it runs right here and returns, so the score checks afterwards show that
        // the record was turned away, both in memory and after a restart.
        EXPECT_DEBUG_DEATH(RankingManager::setRecord(record, true), "three-letter name") << record.name;
        EXPECT_EQ(scores(), kDefaultScores) << record.name;
        restart();
        EXPECT_EQ(scores(), kDefaultScores) << record.name;
    }
}

TEST_F(RankingManagerTest, JsonTestSuiteRejectsAreKeptAside) {
    const std::string corpus = player_test::corpusDir();
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        // In this corpus the prefix n_ marks texts that a JSON parser must reject.
        if (entry.path().filename().string().rfind("n_", 0) == 0) {
            inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    // Without a lower bound, a folder with few or no matching files would let the loop below pass
    // having tested almost nothing.
    ASSERT_GT(inputs.size(), 150u);
    for (const fs::path& input : inputs) {
        const std::string name = input.filename().string();
        // Binary mode keeps the bytes as they are, since the backup is compared with them exactly.
        std::ifstream in(input, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (content.empty()) {
            continue; // an empty text is "nothing stored"
        }
        // Clearing the last backup lets each input use the plain key, unlike the test with
        // numbered keys above.
        settings()->removeKey("backup_RANKING");
        settings()->setString("RANKING", content);
        // Only the manager is dropped; the live Settings instance stays, so init() reads the text
        // that was just set.
        RankingManager::destroyInstance();
        engine::LogCapture log;
        RankingManager::init();
        EXPECT_EQ(settings()->getString("backup_RANKING"), content) << name;
        EXPECT_EQ(log.problemCount(), 1u) << name;
        EXPECT_EQ(scores(), kDefaultScores) << name;
    }
}

} // namespace
