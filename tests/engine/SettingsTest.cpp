/*
 * Exercises the Settings store against real files in a temporary folder: typed reads and writes,
 * restarts, refused files, held-back flushes and use from two threads. The store is a singleton
 * that loads its file when it is created and writes pending changes on flush() or when it is
 * destroyed, so persistence is checked by dropping the instance and reading through a new one. A
 * file planted with put() before a restart needs a store with nothing pending, or the closing
 * write would replace it. Several tests plant the word "marker" instead and read it back to learn
 * whether a flush touched the file. Log lines are captured around the steps that must warn or stay
 * silent.
 */
#include "engine/platform/Settings.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/FixedClockSource.h"

#include "support/TempDataDir.h"

#include "support/JsonTestSuite.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using engine::Settings;

namespace {

// Each test gets its own data folder and a clock fixed at 2024-03-05 14:07:09 UTC, so the
// name a bad file is moved to is known in advance.
class SettingsTest : public ::testing::Test {
protected:
    // The old instance goes first, so that the next getInstance() is created after the writable
    // path points at this test's folder.
    void SetUp() override {
        Settings::destroyInstance();
        m_dir = m_temp.path() + "/";
        engine::FileUtils::getInstance()->setWritablePath(m_dir);
        m_clock->setLocalTime(2024, 3, 5, 14, 7, 9);
        m_file = m_dir + Settings::kFileName;
        // The suffix is the fixed clock's time as date and time digits: 2024-03-05 14:07:09 gives
        // 20240305-140709.
        m_aside = m_file + ".corrupt-20240305-140709";
    }
    // Runs before the fixture's members are destroyed, so a last write by the closing store still
    // finds its folder and the fixed clock in place.
    void TearDown() override {
        Settings::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    // Drops the instance (writing what is pending) and loads the file again.
    static Settings* restart() {
        // Pointers taken from getInstance() before this call dangle afterwards; callers that go on
        // using the store must take the returned one.
        Settings::destroyInstance();
        return Settings::getInstance();
    }
    static void put(const std::string& path, const std::string& content) {
        // The stream is a temporary, closed at the end of this statement, so the content is on
        // disk before the caller goes on. Binary mode keeps the bytes as given, and an existing
        // file is truncated first.
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string slurp(const std::string& path) {
        // A file that cannot be opened reads as an empty string, so a comparison with "" does not
        // tell an empty file from a missing one.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator promises no order, so the names are sorted to make them comparable
        // with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The whole contract for a file that must be refused: defaults, the file moved aside byte for
    // byte, one warning, and a store that saves normally afterwards.
    void expectRefused(const std::string& content, const std::string& label) {
        put(m_file, content);
        // The capture has to start before the restart, because the file is refused, and the
        // warning logged, while the new instance loads.
        engine::LogCapture log;
        Settings* settings = restart();
        EXPECT_EQ(settings->getInt("a", -7), -7) << label;
        // Several refused inputs hold a complete "a": 1 before the point where they go wrong.
        // Finding no "a" shows that nothing read up to that point is kept.
        EXPECT_FALSE(settings->hasKey("a")) << label;
        EXPECT_FALSE(fs::exists(m_file)) << label;
        EXPECT_EQ(slurp(m_aside), content) << label;
        // Together the two counts say that the only line logged is the warning itself.
        EXPECT_EQ(log.lines().size(), 1u) << label;
        EXPECT_EQ(log.problemCount(), 1u) << label;
        EXPECT_TRUE(log.contains(m_aside)) << label;
        Settings::destroyInstance();
        // The clock stands still, so a leftover file here would make the next refused content take
        // the same name with "-2" added, and the comparison with m_aside would fail.
        fs::remove(m_aside);
    }

    // Declaration order matters: m_clockScope is initialised from m_clock, so the clock must come
    // first. It then also outlives the scope, as members are destroyed in reverse order.
    std::shared_ptr<engine::FixedClockSource> m_clock = std::make_shared<engine::FixedClockSource>();
    engine::Clock::ScopedSource m_clockScope{m_clock};
    tuk_test::TempDataDir m_temp{"tuk-settings"};
    std::string m_dir, m_file, m_aside;
};

} // namespace

TEST_F(SettingsTest, NoFileMeansDefaultsAndNothingWritten) {
    engine::LogCapture log;
    Settings* settings = Settings::getInstance();
    EXPECT_EQ(settings->getFilePath(), m_file);
    EXPECT_TRUE(settings->getBool("VIBRATE", true));
    EXPECT_EQ(settings->getInt("PLAY_COUNT"), 0);
    EXPECT_EQ(settings->getInt("PLAY_COUNT", 3), 3);
    EXPECT_EQ(settings->getDouble("SPLASH_LOGO_VIEW_TIME", 0.5), 0.5);
    EXPECT_EQ(settings->getString("RANKING", "none"), "none");
    // With nothing to write, a flush still counts as a success; neither it nor the closing store
    // creates a file.
    EXPECT_TRUE(settings->flush());
    Settings::destroyInstance();
    EXPECT_FALSE(fs::exists(m_file));
    EXPECT_TRUE(log.lines().empty());
}

// The game stores and flushes its switches at every launch: storing what is there already must
// not touch the file, while any real change (another value or another type) is written.
TEST_F(SettingsTest, AFlushThatChangesNothingWritesNothing) {
    Settings* settings = Settings::getInstance();
    settings->setBool("ZANFIR_BGM_MUTE", false);
    settings->setInt("PLAY_COUNT", 3);
    settings->setString("RANKING", "[]");
    ASSERT_TRUE(settings->flush());
    const std::string written = slurp(m_file);
    put(m_file, "marker"); // what a second write would replace
    settings->setBool("ZANFIR_BGM_MUTE", false);
    settings->setInt("PLAY_COUNT", 3);
    settings->setString("RANKING", "[]");
    EXPECT_TRUE(settings->flush());
    EXPECT_EQ(slurp(m_file), "marker");

    settings->setInt("ZANFIR_BGM_MUTE", 0); // another type is a change
    EXPECT_TRUE(settings->flush());
    EXPECT_NE(slurp(m_file), "marker");
    EXPECT_EQ(restart()->getInt("ZANFIR_BGM_MUTE", 7), 0);
    // The marker had replaced the whole file, yet PLAY_COUNT is back: a flush writes the full set
    // of values from memory and does not merge into what is on disk.
    EXPECT_EQ(Settings::getInstance()->getInt("PLAY_COUNT"), 3);
    EXPECT_NE(written, "");
}

TEST_F(SettingsTest, ValuesAndKeysSurviveARestartExactly) {
    // These strings serve both as values and, behind a prefix, as keys. The one with a NUL needs
    // its length given (3 + 1 + 6 = 10), since a plain literal would end at the NUL. The lone 0xFF
    // is not valid UTF-8 and must still come back as the same byte.
    const std::string odd[] = {
        "",
        std::string("nul\0inside", 10),
        "quote\" backslash\\ slash/",
        "line\nbreak\ttab\x01\x1f",
        "\xED\x95\x9C\xEA\xB8\x80 \xF0\x9F\x8E\xAE", // Korean and an emoji
        "lone \xff byte",
        "ZANFIR_FIRST_RUN_TIME",
    };
    // The extremes need every digit to come back as the same double: the smallest subnormal, the
    // smallest normal and the largest value, next to fractions with no exact binary form.
    const double doubles[] = {
        0.1,  1.0 / 3.0,         1e-300, DBL_MIN, std::numeric_limits<double>::denorm_min(), DBL_MAX,
        -0.0, 1700000000.123456, 5.0};
    // The last value catches a detour through double, which would round 9007199254740993 to
    // 9007199254740992.
    const std::int64_t ints[] = {0, -1, INT64_MIN, INT64_MAX, 9007199254740993}; // 2^53 + 1
    Settings* settings = Settings::getInstance();
    for (const auto& key : odd) {
        settings->setString("text:" + key, key);
    }
    for (std::size_t i = 0; i < std::size(doubles); ++i) {
        settings->setDouble("double" + std::to_string(i), doubles[i]);
    }
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        settings->setInt("int" + std::to_string(i), ints[i]);
    }
    settings->setBool("on", true);
    settings->setBool("off", false);
    ASSERT_TRUE(settings->flush());

    settings = restart();
    for (const auto& key : odd) {
        EXPECT_EQ(settings->getString("text:" + key), key);
    }
    for (std::size_t i = 0; i < std::size(doubles); ++i) {
        // The fallback 42.0 is not among the stored values, so a lost key cannot pass for a
        // correct read.
        const double value = settings->getDouble("double" + std::to_string(i), 42.0);
        EXPECT_EQ(value, doubles[i]) << i;
        // -0.0 compares equal to 0.0, so only the sign bit shows that the minus survived.
        EXPECT_EQ(std::signbit(value), std::signbit(doubles[i])) << i;
    }
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(settings->getInt("int" + std::to_string(i), 42), ints[i]) << i;
    }
    EXPECT_TRUE(settings->getBool("on", false));
    EXPECT_FALSE(settings->getBool("off", true));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{Settings::kFileName}); // no temporary left over
}

// Reads do not convert between types: the text "5" is not parsed, true is not 1, and 2.0 does not
// read as an integer although it is whole. Only an integer read as a double is converted.
TEST_F(SettingsTest, AnotherTypeThanStoredGivesTheDefault) {
    Settings* settings = Settings::getInstance();
    settings->setInt("int", 5);
    settings->setDouble("double", 2.0);
    settings->setBool("bool", true);
    settings->setString("text", "5");

    EXPECT_FALSE(settings->getBool("int", false));
    EXPECT_EQ(settings->getString("int", "d"), "d");
    EXPECT_EQ(settings->getDouble("int", 0), 5.0); // the one widening
    EXPECT_EQ(settings->getInt("double", -1), -1);
    EXPECT_EQ(settings->getInt("bool", -1), -1);
    EXPECT_EQ(settings->getDouble("bool", -1), -1);
    EXPECT_EQ(settings->getInt("text", -1), -1);
    EXPECT_FALSE(settings->getBool("text", false));

    // A set replaces the type along with the value, so the earlier integer can no longer be read.
    settings->setString("int", "now a text");
    EXPECT_EQ(settings->getInt("int", -1), -1);
    EXPECT_EQ(settings->getString("int"), "now a text");
    settings->removeKey("int");
    EXPECT_FALSE(settings->hasKey("int"));
    ASSERT_TRUE(settings->flush());
    EXPECT_FALSE(restart()->hasKey("int"));
}

TEST_F(SettingsTest, ForeignValuesReadAsAbsentButAreKept) {
    // The number under "huge" is 2^64 - 1, beyond INT64_MAX, so it has no place among the store's
    // integers. It reads as absent even through getDouble(), which could only return it rounded.
    put(m_file, R"({"null": null, "list": [1, "x"], "object": {"k": true}, "huge": 18446744073709551615,
                    "fraction": 1.5, "whole": 3, "twice": 1, "twice": 2})");
    Settings* settings = Settings::getInstance();
    for (const char* key : {"null", "list", "object", "huge"}) {
        EXPECT_TRUE(settings->hasKey(key)) << key;
        EXPECT_EQ(settings->getInt(key, -1), -1) << key;
        EXPECT_EQ(settings->getDouble(key, -1), -1) << key;
        EXPECT_EQ(settings->getString(key, "d"), "d") << key;
    }
    EXPECT_EQ(settings->getDouble("fraction"), 1.5);
    EXPECT_EQ(settings->getInt("whole"), 3);
    EXPECT_EQ(settings->getInt("twice"), 2); // a repeated key: the last one counts
    // Some change is needed here, because a flush with nothing changed would leave the planted
    // file alone and prove nothing about what is kept.
    settings->setBool("new", true);
    ASSERT_TRUE(settings->flush());

    rapidjson::Document saved;
    // Parsed directly and not through Settings, whose getters would report these values as absent.
    // The root is asserted to be an object before it is indexed by key.
    saved.Parse(slurp(m_file).c_str());
    ASSERT_TRUE(saved.IsObject());
    EXPECT_TRUE(saved["null"].IsNull());
    EXPECT_EQ(saved["list"].Size(), 2u);
    EXPECT_TRUE(saved["object"]["k"].GetBool());
    EXPECT_EQ(saved["huge"].GetUint64(), 18446744073709551615ull);
    EXPECT_TRUE(saved["new"].GetBool());
}

// What a reader sees before writing over a value it cannot use: the kind, and the value kept
// aside as its text (a text as it is) under "backup_<key>", then "_2", ... for another one.
TEST_F(SettingsTest, ValuesOfAnotherKindAreKeptAsideBeforeTheyAreWrittenOver) {
    put(m_file, R"({"null": null, "list": [1, "x"], "object": {"k": true}, "huge": 18446744073709551615,
                    "fraction": 1.5, "whole": 3, "switch": false, "text": "a \"quoted\" text"})");
    // The last column is the exact text expected in the backup. Lists and objects come out without
    // the spaces of the input, so [1, "x"] becomes [1,"x"], while a text is kept unescaped and
    // without its quotes.
    const struct {
        const char* key;
        Settings::Kind kind;
        const char* kept;
    } cases[] = {
        {"null", Settings::Kind::Other, "null"},
        {"list", Settings::Kind::Other, R"([1,"x"])"},
        {"object", Settings::Kind::Other, R"({"k":true})"},
        {"huge", Settings::Kind::Other, "18446744073709551615"},
        {"fraction", Settings::Kind::Double, "1.5"},
        {"whole", Settings::Kind::Int, "3"},
        {"switch", Settings::Kind::Bool, "false"},
        {"text", Settings::Kind::Text, R"(a "quoted" text)"},
    };
    Settings* settings = Settings::getInstance();
    for (const auto& c : cases) {
        EXPECT_EQ(settings->getKind(c.key), c.kind) << c.key;
        engine::LogCapture log;
        // Of the expected kind: nothing happens.
        EXPECT_FALSE(settings->keepAsideUnless(c.key, c.kind, "test")) << c.key;
        EXPECT_FALSE(settings->hasKey(Settings::backupKey(c.key))) << c.key;
        // Of another kind: kept, flushed, one line naming both keys.
        const Settings::Kind other =
            c.kind == Settings::Kind::Int ? Settings::Kind::Text : Settings::Kind::Int;
        // The expected kind is Int, or Text where the value is itself an Int, so it differs from
        // the stored kind in each row.
        EXPECT_TRUE(settings->keepAsideUnless(c.key, other, "test")) << c.key;
        EXPECT_EQ(settings->getString(std::string("backup_") + c.key), c.kept) << c.key;
        EXPECT_EQ(log.problemCount(), 1u) << c.key;
        EXPECT_TRUE(log.contains(std::string("\"") + c.key + "\"")) << c.key;
        EXPECT_TRUE(log.contains(std::string("backup_") + c.key)) << c.key;
    }
    EXPECT_EQ(settings->getKind("absent"), Settings::Kind::Absent);
    EXPECT_FALSE(settings->keepAsideUnless("absent", Settings::Kind::Int, "test"));
    // An absent key has nothing to keep: the empty result says that no backup key was used, and
    // none is created.
    EXPECT_EQ(settings->keepAside("absent"), "");
    EXPECT_FALSE(settings->hasKey("backup_absent"));

    // The same value again reuses its copy; another value gets the next free key.
    EXPECT_EQ(settings->keepAside("whole"), "backup_whole");
    // The copy under backup_whole still says "3", so it does not match the new 4 and a second key
    // is needed.
    settings->setInt("whole", 4);
    EXPECT_EQ(settings->keepAside("whole"), "backup_whole_2");
    settings->setInt("backup_whole_3", 0); // taken by something else
    settings->setInt("whole", 5);
    // For the value 5 the search passes backup_whole ("3"), _2 ("4") and _3 (the integer 0), none
    // of which holds the text "5", and stops at the first free key, _4.
    EXPECT_EQ(settings->keepAside("whole"), "backup_whole_4");
    // On disk at once.
    settings = restart();
    EXPECT_EQ(settings->getString("backup_whole"), "3");
    EXPECT_EQ(settings->getString("backup_whole_2"), "4");
    EXPECT_EQ(settings->getString("backup_whole_4"), "5");
    EXPECT_EQ(settings->getString("backup_list"), R"([1,"x"])");
}

// JSON has no way to write NaN or infinity, so they are turned away when set and not at the flush.
// Each attempt logs one problem and leaves the earlier 1.25 in place.
TEST_F(SettingsTest, NonFiniteDoublesAreRefused) {
    Settings* settings = Settings::getInstance();
    settings->setDouble("t", 1.25);
    engine::LogCapture log;
    settings->setDouble("t", std::nan(""));
    settings->setDouble("t", HUGE_VAL);
    EXPECT_EQ(log.problemCount(), 2u);
    EXPECT_EQ(settings->getDouble("t"), 1.25);
    EXPECT_TRUE(settings->flush()); // the store stays writable
    EXPECT_EQ(restart()->getDouble("t"), 1.25);
}

// Odd numbers in the file (a subnormal underflow, hundreds of leading zeros) read as their nearest
// double and are written back as a whole document: nothing else in the file is lost.
TEST_F(SettingsTest, OddStoredNumbersKeepTheRestOfTheFile) {
    // Both odd numbers have zero as their nearest double. 1e-324 is less than half the smallest
    // subnormal, about 4.9e-324, and Y, with 400 zeros before its 1, is 1e-401.
    put(m_file, "{\"X\": 1e-324, \"Y\": 0." + std::string(400, '0') + "1, \"PLAY_COUNT\": 42}");
    // The first round reads the planted file; the later ones read what the store itself wrote, so
    // its own output has to load cleanly too.
    for (int launch = 0; launch < 3; ++launch) {
        engine::LogCapture log;
        Settings* settings = restart();
        EXPECT_EQ(settings->getInt("PLAY_COUNT"), 42) << launch;
        // The fallback is -1.0, so 0.0 can only come from a value that was read, not from a
        // missing key.
        EXPECT_EQ(settings->getDouble("X", -1.0), 0.0) << launch;
        EXPECT_EQ(settings->getDouble("Y", -1.0), 0.0) << launch;
        EXPECT_EQ(log.problemCount(), 0u) << launch;
        // The number differs in each round, so there is a real change and the flush has to write
        // the file.
        settings->setInt("launch", launch);
        ASSERT_TRUE(settings->flush());
        EXPECT_TRUE(fs::exists(m_file));
    }
}

TEST_F(SettingsTest, UnflushedChangesAreWrittenWhenTheStoreCloses) {
    // Deliberately not flushed: only the destroyInstance() inside restart() can bring this value
    // to disk.
    Settings::getInstance()->setInt("PLAY_COUNT", 12);
    EXPECT_EQ(restart()->getInt("PLAY_COUNT"), 12);
}

TEST_F(SettingsTest, AFailedFlushKeepsTheChangesForTheNextOne) {
    Settings* settings = Settings::getInstance();
    settings->setString("LAST_RECORD_NAME", "AAA");
    ASSERT_TRUE(settings->flush());
    settings->setString("LAST_RECORD_NAME", "BBB");
    fs::remove(m_file);
    // This turns the settings path itself into a folder with something in it, so the new content
    // cannot be moved into place.
    fs::create_directories(m_file + "/blocker"); // the rename cannot replace a folder
    {
        engine::LogCapture log;
        EXPECT_FALSE(settings->flush());
        EXPECT_EQ(log.problemCount(), 1u);
    }
    fs::remove_all(m_file);
    // Nothing was set since the failure, so "BBB" can only reach the disk if the failed flush left
    // it marked as pending.
    EXPECT_TRUE(settings->flush());
    EXPECT_EQ(restart()->getString("LAST_RECORD_NAME"), "BBB");
}

// The launch stores and flushes in many places; inside a batch those flushes wait, and the
// outermost batch's end writes them all at once.
TEST_F(SettingsTest, ABatchHoldsItsThreadsFlushesUntilTheOutermostEnds) {
    Settings* settings = Settings::getInstance();
    settings->setInt("ZANFIR_RUN_COUNT", 1);
    // Starts the batch from a store with nothing pending, so that what is written later comes from
    // the batch alone.
    ASSERT_TRUE(settings->flush());
    put(m_file, "marker"); // what a held-back write would replace
    {
        Settings::Batch launch;
        settings->setInt("ZANFIR_RUN_COUNT", 2);
        // Inside a batch, true means that the flush was accepted, not that the file was written;
        // the marker check further down shows that it was not.
        EXPECT_TRUE(settings->flush());
        {
            Settings::Batch inner;
            settings->setString("RANKING", "[]");
            EXPECT_TRUE(settings->flush());
            // Committing an inner batch writes nothing either, as the outer one is still open, and
            // it reports success.
            EXPECT_TRUE(inner.commit());
        }
        settings->setDouble("SPLASH_LOGO_VIEW_TIME", 1.5);
        // The inner batch has ended by now, but this flush is still held back by the outer one.
        EXPECT_TRUE(settings->flush());
        EXPECT_EQ(slurp(m_file), "marker");
    }
    // The write happened when the outer batch left its scope, without an explicit commit.
    EXPECT_NE(slurp(m_file), "marker");
    settings = restart(); // nothing is pending: this reads what the batch wrote
    EXPECT_EQ(settings->getInt("ZANFIR_RUN_COUNT"), 2);
    EXPECT_EQ(settings->getString("RANKING"), "[]");
    EXPECT_EQ(settings->getDouble("SPLASH_LOGO_VIEW_TIME"), 1.5);

    // Outside any batch a flush writes at once again.
    settings->setInt("ZANFIR_RUN_COUNT", 3);
    put(m_file, "marker");
    EXPECT_TRUE(settings->flush());
    EXPECT_NE(slurp(m_file), "marker");
}

TEST_F(SettingsTest, ABatchCommitThatFailsKeepsTheChangesForTheNextFlush) {
    Settings* settings = Settings::getInstance();
    Settings::Batch launch;
    settings->setString("LAST_RECORD_NAME", "BBB");
    // Held back, so it succeeds without touching the disk. The settings path is still free, and
    // the folder can be created there.
    EXPECT_TRUE(settings->flush());
    fs::create_directories(m_file + "/blocker"); // the rename cannot replace a folder
    {
        engine::LogCapture log;
        // The write is attempted here, so a caller that needs to know whether the data reached the
        // disk must look at the result of commit(), not at that of the flushes before it.
        EXPECT_FALSE(launch.commit());
        EXPECT_EQ(log.problemCount(), 1u);
    }
    fs::remove_all(m_file);
    // The batch object is still in scope, but its commit, even a failed one, has ended the holding
    // back. The changes stayed pending and are written now.
    EXPECT_TRUE(settings->flush()); // the batch is over: this one writes
    EXPECT_EQ(restart()->getString("LAST_RECORD_NAME"), "BBB");
}

// The consent callbacks flush from the Java side's thread: a batch on the main thread does not
// hold that write back, which carries the held changes along.
TEST_F(SettingsTest, AFlushOnAnotherThreadInsideABatchWritesAtOnce) {
    Settings* settings = Settings::getInstance();
    Settings::Batch launch;
    settings->setInt("ZANFIR_RUN_COUNT", 4);
    EXPECT_TRUE(settings->flush());
    // The flush just above returned true without creating the file, which shows that the batch is
    // holding this thread back.
    EXPECT_FALSE(fs::exists(m_file));
    std::thread other([settings] {
        settings->setBool("ZANFIR_USER_DEFAULT_KEY_PRIVACY_POLICY", true);
        EXPECT_TRUE(settings->flush());
    });
    // The join orders the other thread's write before the read below. The batch is still open
    // then, so what the file holds came from the other thread's flush.
    other.join();
    const std::string written = slurp(m_file);
    EXPECT_NE(written.find("ZANFIR_USER_DEFAULT_KEY_PRIVACY_POLICY"), std::string::npos);
    EXPECT_NE(written.find("ZANFIR_RUN_COUNT"), std::string::npos);
}

TEST_F(SettingsTest, UnreadableFilesAreMovedAsideAndDefaultsUsed) {
    // Contents with a NUL inside are built with an explicit length, 9 and 12 bytes, because a
    // plain literal would be cut at the NUL. The deep nesting would exhaust the stack of a parser
    // that calls itself once per level.
    const struct {
        std::string content;
        const char* label;
    } cases[] = {
        {"", "empty"},
        {"{\"a\": 1", "cut short"},
        {"{\"a\": 1} {}", "trailing text"},
        {std::string("{\"a\": 1}\0", 9), "trailing NUL"},
        {std::string("{\"a\": \"x\0y\"}", 12), "raw NUL in a string"},
        {"\xEF\xBB{\"a\": 1}", "half a byte-order mark"},
        {"[{\"a\": 1}]", "array root"},
        {"\"a\"", "text root"},
        {"{'a': 1}", "single quotes"},
        {std::string(100000, '['), "deep nesting"},
    };
    for (const auto& c : cases) {
        expectRefused(c.content, c.label);
    }
    // After a refusal the store saves normally.
    engine::LogCapture log;
    // Unlike the cases above, the refused file stays aside here; the store must still create a new
    // file under the normal name.
    put(m_file, "{");
    Settings* settings = restart();
    settings->setInt("a", 1);
    ASSERT_TRUE(settings->flush());
    EXPECT_EQ(restart()->getInt("a"), 1);
}

TEST_F(SettingsTest, AByteOrderMarkIsAccepted) {
    // The three bytes are the complete UTF-8 byte-order mark. They are skipped without a log line,
    // whereas the two-byte start of one gets a file refused.
    put(m_file, "\xEF\xBB\xBF{\"a\": 4}");
    engine::LogCapture log;
    EXPECT_EQ(Settings::getInstance()->getInt("a"), 4);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsTest, SecondBadFileInTheSameSecondGetsItsOwnName) {
    engine::LogCapture log;
    put(m_file, "{");
    restart();
    put(m_file, "}");
    // The store has nothing pending after the first refusal, so closing it does not overwrite the
    // "}" just planted. The second move then finds its name taken and must leave the first copy as
    // it is.
    restart();
    EXPECT_EQ(slurp(m_aside), "{");
    EXPECT_EQ(slurp(m_aside + "-2"), "}");
    EXPECT_EQ(log.problemCount(), 2u);
}

// Runs each JSON file of the test suite through a load, a save and a second load. The first letter
// of the name gives the expectation: "n" files must be refused, "y" files are valid JSON, and
// others may go either way as long as the outcome is consistent.
TEST_F(SettingsTest, JsonTestSuiteFilesAreReadOrRefusedCleanly) {
    const std::string corpus = tuk_test::jsonTestSuiteDir();
    ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (entry.path().extension() == ".json") {
            inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    // Guards against an empty or incomplete folder, with which the loop would pass having tested
    // little or nothing.
    ASSERT_GT(inputs.size(), 300u);
    for (const auto& input : inputs) {
        const std::string name = input.filename().string();
        const std::string content = slurp(input.string());
        put(m_file, content);
        rapidjson::Document reference;
        // The iterative flag keeps the reference parser from using up the stack on deeply nested
        // inputs. The length is passed so that a NUL in the content does not end it early.
        reference.Parse<rapidjson::kParseIterativeFlag>(content.c_str(), content.size());
        const bool objectRoot = !reference.HasParseError() && reference.IsObject();

        engine::LogCapture log;
        Settings* settings = restart();
        // A refused file is moved away while loading, so its absence is the sign of a refusal.
        const bool refused = !fs::exists(m_file);
        if (refused) {
            EXPECT_EQ(slurp(m_aside), content) << name;
            EXPECT_EQ(log.problemCount(), 1u) << name;
            EXPECT_FALSE(settings->hasKey("a")) << name;
        } else {
            EXPECT_TRUE(log.lines().empty()) << name;
        }
        if (name[0] == 'n') {
            EXPECT_TRUE(refused) << name << " must not be accepted";
        } else if (name[0] == 'y') {
            // Valid JSON is not enough: a settings file needs an object at its root, so a valid
            // file holding an array or a plain number is refused as well.
            EXPECT_EQ(refused, !objectRoot) << name;
        }
        // Whatever was read writes back as a file that reads the same way.
        settings->setInt("tuk-probe", 1);
        ASSERT_TRUE(settings->flush()) << name;
        // Drops the warning of a refused input, so that the count below covers only the loading of
        // the file just written.
        log.clear();
        EXPECT_EQ(restart()->getInt("tuk-probe"), 1) << name;
        EXPECT_EQ(log.problemCount(), 0u) << name;
        Settings::destroyInstance();
        std::error_code ec;
        // Both files must go before the next input, or its refused copy would get another name
        // than m_aside. After an accepted input there is no copy to remove, and the error_code
        // form does not throw.
        fs::remove(m_aside, ec);
        fs::remove(m_file, ec);
    }
}

TEST_F(SettingsTest, WritesFromAnotherThreadAreSafe) {
    // The consent callbacks store their flag from the Java side's thread while the game runs.
    Settings* settings = Settings::getInstance();
    // Each thread writes keys of its own, "other..." here and "main..." outside, so the final
    // content does not depend on how the two interleave. This one also flushes five times, at 0,
    // 100, 200, 300 and 400, while the main thread is still changing values.
    std::thread other([settings] {
        for (int i = 0; i < 500; ++i) {
            settings->setBool("other" + std::to_string(i), true);
            if (i % 100 == 0) {
                (void)settings->flush();
            }
        }
    });
    for (int i = 0; i < 500; ++i) {
        settings->setInt("main" + std::to_string(i), i);
        (void)settings->getBool("other" + std::to_string(i));
    }
    other.join();
    // Needed after the join, because both threads may have stored values since the last flush
    // inside the loop.
    ASSERT_TRUE(settings->flush());
    settings = restart();
    for (int i = 0; i < 500; ++i) {
        ASSERT_TRUE(settings->getBool("other" + std::to_string(i))) << i;
        ASSERT_EQ(settings->getInt("main" + std::to_string(i), -1), i);
    }
}
