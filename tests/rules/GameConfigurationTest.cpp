/*
 * Feeds JSON text to GameConfiguration::parse and checks what the getters return afterwards. Tests
 * build their input with document(), which wraps a given levels array in otherwise complete
 * sections, so a test spells out just the part it varies. The cases cover plain reading, defaults
 * that rows take from the other sections, lookup by position, replacement by a second document,
 * and refusal of bad input. The configuration is a shared singleton, so the fixture destroys it
 * after each test. A refused text must leave the values of the last accepted one in place, which
 * the refusal tests check by parsing a good document first.
 */
#include "rules/GameConfiguration.h"

#include "engine/base/Log.h"

#include "support/JsonTestSuite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A complete document; `levels` is spliced in as the "levels" array text.
std::string document(const std::string& levels = R"([{"level": 1, "begin_range": 0, "decrease_point_per_sec": 10}])",
                     const std::string& extra = "") {
    // All numbers outside the levels array differ from one another, so a getter that read the
    // wrong key would show up as a wrong value.
    return R"({"android": {"store": "market://details?id=tuk"}, "max_score": 9999, "continue_condition": 30,
               "continuation": 25,
               "time": {"max_point": 100, "first_point": 60, "continue_point": 50, "increase_point_per_hit": 2.5,
                        "draw_delay": 0.3},
               "fever": {"max_point": 40.7, "rock_point": 1, "scissors_point": 2, "paper_point": 3,
                         "rock_n_roll_point": 0.5, "gage_duration": 1.5, "duration": 5, "end_delay": 0.25},
               "levels": )" +
           levels + extra + "}";
}

class GameConfigurationTest : public ::testing::Test {
protected:
    // Without this, values parsed by one test would still be there when the next one starts.
    void TearDown() override { GameConfiguration::destroyInstance(); }
    GameConfiguration& config() { return *GameConfiguration::getInstance(); }
};

TEST_F(GameConfigurationTest, ReadsEverySection) {
    ASSERT_TRUE(config().parse(document()));
    EXPECT_EQ(config().getStoreUrl(), "market://details?id=tuk");
    EXPECT_EQ(config().getMaxScore(), 9999);
    EXPECT_EQ(config().getContinueCondition(), 30);
    const TimeInfo t = config().getTimeInfo();
    // Values such as 0.3 and 40.7 have no exact binary form, so the float fields are compared with
    // a small tolerance.
    EXPECT_FLOAT_EQ(t.maxPoint, 100.f);
    EXPECT_FLOAT_EQ(t.firstPoint, 60.f);
    EXPECT_FLOAT_EQ(t.continuePoint, 50.f);
    EXPECT_FLOAT_EQ(t.increasePointPerHit, 2.5f);
    EXPECT_FLOAT_EQ(t.drawDelay, 0.3f);
    const FeverInfo f = config().getFeverInfo();
    EXPECT_FLOAT_EQ(f.maxPoint, 40.7f);
    // at() throws when a sign is absent, so a missing entry fails the test instead of reading as
    // 0.
    EXPECT_FLOAT_EQ(f.points.at(ROCK), 1.f);
    EXPECT_FLOAT_EQ(f.points.at(SCISSORS), 2.f);
    EXPECT_FLOAT_EQ(f.points.at(PAPER), 3.f);
    EXPECT_FLOAT_EQ(f.points.at(ROCK_N_ROLL), 0.5f);
    EXPECT_FLOAT_EQ(f.gageDuration, 1.5f);
    EXPECT_FLOAT_EQ(f.duration, 5.f);
    EXPECT_FLOAT_EQ(f.endDelay, 0.25f);
}

TEST_F(GameConfigurationTest, LevelRowsTakeTheirDefaultsInOrder) {
    ASSERT_TRUE(config().parse(document(R"([
        {"level": 1, "begin_range": 0, "decrease_point_per_sec": 10},
        {"level": 2, "begin_range": 50, "decrease_point_per_sec": 12, "increase_point_per_hit": 3},
        {"level": 3, "begin_range": 100, "decrease_point_per_sec": 14, "increase_point_per_hit": 3,
         "increase_point_per_fever_hit": 4, "fever_gage_rate": 0.5, "gage_duration": 2, "continuation": 80}])")));
    // The first row gives no optional key: both refills come from the time section (2.5), the
    // gauge duration from the fever section (1.5), the continuation from the top level (25), and
    // the rate is 1.
    const struct {
        int level;
        int beginRange;
        float perHit, perFeverHit, drain, rate, gage;
        int continuation;
    } expected[] = {
        {1, 0, 2.5f, 2.5f, 10.f, 1.f, 1.5f, 25},   // neither refill key: the time section's value for both
        {2, 50, 3.f, 3.f, 12.f, 1.f, 1.5f, 25},    // only the hit refill: the fever refill follows it
        {3, 100, 3.f, 4.f, 14.f, 0.5f, 2.f, 80},   // everything given
    };
    for (const auto& e : expected) {
        const LevelInfo l = config().getLevelInfo(e.level);
        EXPECT_EQ(l.level, e.level);
        EXPECT_EQ(l.beginRange, e.beginRange);
        EXPECT_FLOAT_EQ(l.increasePointPerHit, e.perHit) << e.level;
        EXPECT_FLOAT_EQ(l.increasePointPerFeverHit, e.perFeverHit) << e.level;
        EXPECT_FLOAT_EQ(l.decreasePointPerSec, e.drain);
        EXPECT_FLOAT_EQ(l.feverGageRate, e.rate);
        EXPECT_FLOAT_EQ(l.gageDuration, e.gage);
        EXPECT_EQ(l.continuation, e.continuation);
    }
    // The maximum level is the last row of the table.
    EXPECT_EQ(config().getMaxLevelInfo().level, 3);
}

TEST_F(GameConfigurationTest, LevelLookupIsByPosition) {
    // Rows numbered 1, 2 and 7: positions decide, and a number past the row count has no row.
    ASSERT_TRUE(config().parse(document(R"([
        {"level": 1, "begin_range": 0, "decrease_point_per_sec": 1},
        {"level": 2, "begin_range": 10, "decrease_point_per_sec": 2},
        {"level": 7, "begin_range": 20, "decrease_point_per_sec": 3}])")));
    // Asking for 3 gives the row numbered 7 because it stands third, while asking for 7 finds
    // nothing among three rows. Level -1 marks the absence of a row, also for zero and negative
    // numbers.
    const struct {
        int asked;
        int level;
    } cases[] = {{1, 1}, {2, 2}, {3, 7}, {4, -1}, {7, -1}, {0, -1}, {-5, -1}, {8, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(config().getLevelInfo(c.asked).level, c.level) << c.asked;
    }
    // The row returned for a failed lookup is neutral: gauge rate 1 and no drain.
    const LevelInfo none = config().getLevelInfo(0);
    EXPECT_FLOAT_EQ(none.feverGageRate, 1.f);
    EXPECT_FLOAT_EQ(none.decreasePointPerSec, 0.f);

    // An empty array is a valid document. Both lookups then answer with level -1, so callers must
    // be ready for a configuration without rows.
    ASSERT_TRUE(config().parse(document("[]")));
    EXPECT_EQ(config().getMaxLevelInfo().level, -1);
    EXPECT_EQ(config().getLevelInfo(1).level, -1);
}

TEST_F(GameConfigurationTest, ASecondDocumentReplacesTheFirst) {
    ASSERT_TRUE(config().parse(document(R"([{"level": 1, "begin_range": 0, "decrease_point_per_sec": 1},
                                             {"level": 2, "begin_range": 5, "decrease_point_per_sec": 2}])")));
    // The second table is shorter on purpose of the check: one row left means that the old rows
    // were dropped, not merged or appended to, and drain 9 means that row 1 is the new one.
    ASSERT_TRUE(config().parse(document(R"([{"level": 1, "begin_range": 0, "decrease_point_per_sec": 9}])")));
    ASSERT_EQ(config().getLevelInfos().size(), 1u);
    EXPECT_FLOAT_EQ(config().getLevelInfo(1).decreasePointPerSec, 9.f);
}

TEST_F(GameConfigurationTest, ABadDocumentIsRefusedWholeAndThePreviousKept) {
    // This accepted document supplies the values that must survive each refusal below.
    ASSERT_TRUE(config().parse(document()));
    const std::string good = document();
    // The search includes the quotes, so "level" cannot match inside "levels". at + 1 skips the
    // opening quote: "store" turns into "x_store". The key must occur in the document, since the
    // result of find is used unchecked.
    auto without = [&](const std::string& key) {
        std::string s = good;
        const auto at = s.find("\"" + key + "\"");
        // Rename the key so it is missing while the text stays valid JSON.
        s.replace(at + 1, key.size(), "x_" + key);
        return s;
    };
    // Each reason is a piece of text that the logged message must contain. An optional key may be
    // left out, but once present it must have the right type: a string continuation or a null
    // fever_gage_rate refuses the whole document instead of falling back to the default. Rows are
    // counted from 1 in the messages.
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "not JSON"},
        {"{\"max_score\": 1", "not JSON"},
        {"[1, 2]", "object"},
        {without("store"), "store"},
        {without("max_score"), "max_score"},
        {without("draw_delay"), "draw_delay"},
        {without("rock_n_roll_point"), "rock_n_roll_point"},
        {without("levels"), "levels"},
        {document(R"([{"level": 1, "begin_range": 0}])"), "decrease_point_per_sec"},
        {document(R"([{"level": "1", "begin_range": 0, "decrease_point_per_sec": 1}])"), "level"},
        {document(R"([{"level": 1.5, "begin_range": 0, "decrease_point_per_sec": 1}])"), "level"},
        {document(R"([{"level": 1, "begin_range": 0, "decrease_point_per_sec": 1, "continuation": "a"}])"),
         "continuation"},
        {document(R"([3])"), "row 1"},
        {document(R"({})"), "levels"},
        {document(R"([{"level": 1, "begin_range": 0, "decrease_point_per_sec": 1, "fever_gage_rate": null}])"),
         "fever_gage_rate"},
    };
    for (const auto& c : cases) {
        // A new capture for each case starts the count at zero, so exactly one problem has to be
        // reported per refused text.
        engine::LogCapture log;
        EXPECT_FALSE(config().parse(c.text)) << c.text;
        EXPECT_EQ(log.problemCount(), 1u) << c.text;
        // Stops here when nothing was logged, because the next line reads the first entry.
        ASSERT_FALSE(log.lines().empty());
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
        // The truncated text carries max_score 1, so finding 9999 shows that nothing of it was
        // taken over.
        EXPECT_EQ(config().getMaxScore(), 9999);
        EXPECT_EQ(config().getLevelInfos().size(), 1u);
        EXPECT_FLOAT_EQ(config().getTimeInfo().drawDelay, 0.3f);
    }
}

// Every malformed text of the JSON test suite is refused and changes nothing.
TEST_F(GameConfigurationTest, MalformedJsonCorpusIsRefused) {
    const fs::path corpus = tuk_test::jsonTestSuiteDir();
    ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
    ASSERT_TRUE(config().parse(document()));
    int refused = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        const std::string name = entry.path().filename().string();
        // rfind with start 0 can match only at the beginning, which makes it a prefix test. In
        // this suite the prefix n_ marks texts that a parser must reject; the others are skipped.
        if (name.rfind("n_", 0) != 0) {
            continue;
        }
        // Binary mode hands the bytes over unchanged, which matters for files with odd line ends
        // or invalid characters.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        // For an empty file this inserts nothing and sets the fail bit of the stream, but str()
        // still returns the empty text, so that case is tested too.
        text << in.rdbuf();
        engine::LogCapture log;
        EXPECT_FALSE(config().parse(text.str())) << name;
        EXPECT_EQ(config().getMaxScore(), 9999) << name;
        ++refused;
    }
    // Guards against a pass without any work, as when the directory is empty or the prefix matches
    // nothing.
    EXPECT_GT(refused, 100);
}

} // namespace
