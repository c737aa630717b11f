/*
 * Checks the file that analytics calls end up in: one JSON object per line, with the time in UTC.
 * Two tests go through the game's analytics interface, which reaches the sink only after its
 * methods are registered, and one appends directly. Each reads the file back from disk afterwards.
 * The last test writes far more than a small cap allows and uses a running number in each event to
 * show where the current file takes over from the rolled one.
 */
#include "host/AnalyticsSink.h"

#include "HostTestSupport.h"

#include "plugins/Analytics.h"

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>

using host::AnalyticsSink;
using zanfir::ZFValueMap;
using zanfir::firebase::Analytics;

namespace {

// Gives the lines without their newlines. A file that cannot be opened gives an empty list, so
// callers check the size before they index.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class AnalyticsSinkTest : public tuk_test::FrameworkFixture {
protected:
    void TearDown() override {
        // The registered calls are global, so they are cleared here to keep them from reaching
        // into the next test.
        engine::JavaCalls::clear();
        FrameworkFixture::TearDown();
    }
};

TEST_F(AnalyticsSinkTest, ScreensAndEventsAreOneJsonObjectPerLine) {
    AnalyticsSink sink;
    ASSERT_TRUE(sink.registerMethods());
    Analytics::setScreenName("main", "");
    Analytics::logEvent("credit");
    Analytics::logEvent("game_result", ZFValueMap{{"score", 12}, {"fever", true}, {"score_range", "10-19"}});

    const auto lines = readLines(AnalyticsSink::filePath());
    ASSERT_EQ(lines.size(), 3u);
    // The fixture's clock: 2024-03-05 14:07:09 in UTC+9.
    EXPECT_EQ(
        lines[0],
        R"({"time":"2024-03-05T05:07:09Z","kind":"screen","name":"main","params":{"screen_class":""}})");
    EXPECT_EQ(lines[1], R"({"time":"2024-03-05T05:07:09Z","kind":"event","name":"credit","params":{}})");
    // The line with several parameters is parsed rather than compared as text, so their order does
    // not matter.
    rapidjson::Document event;
    event.Parse(lines[2].c_str());
    ASSERT_TRUE(event.IsObject());
    EXPECT_STREQ(event["name"].GetString(), "game_result");
    EXPECT_EQ(event["params"]["score"].GetInt(), 12);
    EXPECT_TRUE(event["params"]["fever"].GetBool());
    EXPECT_STREQ(event["params"]["score_range"].GetString(), "10-19");
}

TEST_F(AnalyticsSinkTest, ParametersThatAreNotAnObjectAreKeptAsText) {
    AnalyticsSink sink;
    // The text is cut short and does not parse as JSON. The event is still written, with the raw
    // text under a key of its own.
    EXPECT_TRUE(sink.append("event", "odd", "[1,2"));
    const auto lines = readLines(AnalyticsSink::filePath());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("params_text":"[1,2")"), std::string::npos) << lines[0];
}

TEST_F(AnalyticsSinkTest, TheFileRollsOverBeforeItPassesItsCap) {
    constexpr std::uintmax_t kCap = 1000;
    AnalyticsSink sink(kCap);
    ASSERT_TRUE(sink.registerMethods());
    // A line takes about 100 bytes, so 60 events come to some 6000 and the file has to roll over
    // several times.
    for (int i = 0; i < 60; ++i) {
        Analytics::logEvent("item_use", ZFValueMap{{"item_name", "boost"}, {"n", i}});
    }
    namespace fs = std::filesystem;
    EXPECT_LE(fs::file_size(AnalyticsSink::filePath()), kCap);
    EXPECT_LE(fs::file_size(AnalyticsSink::rolledFilePath()), kCap);
    // Nothing in the current file was lost: the newest event is its last line, and the two files
    // hold consecutive events.
    const auto current = readLines(AnalyticsSink::filePath());
    const auto rolled = readLines(AnalyticsSink::rolledFilePath());
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(rolled.empty());
    EXPECT_NE(current.back().find(R"("n":59)"), std::string::npos);
    // The numbers run from 0 to 59 and the current file holds the newest. If it has 6 lines, it
    // starts at 60 - 6 = 54 and the rolled file must end at 59 - 6 = 53.
    const std::string firstCurrent = "\"n\":" + std::to_string(60 - static_cast<int>(current.size()));
    EXPECT_NE(current.front().find(firstCurrent), std::string::npos);
    const std::string lastRolled = "\"n\":" + std::to_string(59 - static_cast<int>(current.size()));
    EXPECT_NE(rolled.back().find(lastRolled), std::string::npos);
}

} // namespace
