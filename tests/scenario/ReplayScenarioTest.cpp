// Replays through the real program: a recorded run plays back to the same result, a changed
// event is reported as a mismatch, an unusable file is refused, and the replays of real runs
// kept here still come to what they recorded (a change in the game's behaviour breaks them).

#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ReplayProgram : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tuk-replay-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    ProgramRun tuk(const std::string& args) {
        return ProgramRun::of(std::string(TUK_EXECUTABLE) + " --headless --data-dir " +
                              (m_dir / ("data" + std::to_string(m_runs++))).string() + " " + args);
    }

    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path m_dir;
    int m_runs = 0;
};

TEST_F(ReplayProgram, ARecordedBotRunReplaysToTheSameResultAndAChangedEventIsAMismatch) {
    const fs::path file = m_dir / "run.jsonl";
    const ProgramRun recorded = tuk("--bot --seed 5 --record " + file.string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::string summary = recorded.output.substr(0, recorded.output.find('\n'));

    const ProgramRun replayed = tuk("--replay " + file.string());
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find(summary), std::string::npos) << replayed.output;
    EXPECT_NE(replayed.output.find("matches"), std::string::npos) << replayed.output;

    // The bot's twentieth press goes to another button: the run takes another course.
    std::string text = read(file);
    std::size_t at = 0;
    for (int i = 0; i < 20; ++i) {
        at = text.find("\"touch\":\"began\"", at + 1);
    }
    ASSERT_NE(at, std::string::npos);
    const std::size_t x = text.find("\"x\":", at) + 4;
    text.replace(x, text.find(',', x) - x, text.compare(x, 3, "360") == 0 ? "122" : "360");
    write(m_dir / "changed.jsonl", text);
    const ProgramRun changed = tuk("--replay " + (m_dir / "changed.jsonl").string());
    EXPECT_EQ(changed.exitCode, 1) << changed.output;
    EXPECT_NE(changed.output.find("does not match"), std::string::npos) << changed.output;
}

TEST_F(ReplayProgram, AnUnusableFileIsRefusedWithOneLine) {
    const std::string header =
        "{\"tuk_replay\":1,\"seed\":1,\"config\":\"00000000000000000000000000000000\",\"design\":[720,1280],"
        "\"boost\":0,\"single_run\":true,\"dev_run\":false,\"clock\":0,\"utc_offset\":0}\n"
        "{\"f\":10,\"end\":{\"score\":0,\"level\":1}}\n";
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"foreign.jsonl", "PK\x03\x04 not ours\n", "not a TUK replay"},
        {"truncated.jsonl", header.substr(0, header.size() - 10), "truncated"},
        {"other-config.jsonl", header, "another game configuration"},
    };
    for (const auto& c : cases) {
        write(m_dir / c.name, c.text);
        const ProgramRun r = tuk("--replay " + (m_dir / c.name).string());
        EXPECT_EQ(r.exitCode, 2) << c.name << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.name << ": " << r.output;
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << c.name << ": " << r.output;
    }
    const ProgramRun missing = tuk("--replay " + (m_dir / "missing.jsonl").string());
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
}

TEST_F(ReplayProgram, TheKeptReplaysOfRealRunsStillComeToTheirResults) {
    // From the splash screen on: a bot run with draws and three fever modes, a run on the second
    // launch of a data folder, and a session in a window (four runs, a fifth cut off, two trips
    // to the background); and the developer run with a boost.
    int replays = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TUK_TEST_DATA_DIR) / "replays")) {
        const ProgramRun r = tuk("--replay " + entry.path().string());
        EXPECT_EQ(r.exitCode, 0) << entry.path().filename() << ":\n" << r.output;
        EXPECT_NE(r.output.find("matches"), std::string::npos) << entry.path().filename() << ":\n"
                                                               << r.output;
        ++replays;
    }
    EXPECT_GE(replays, 4);
}

} // namespace
