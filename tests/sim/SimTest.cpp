// The balance simulator: its skill grid, its arithmetic over runs, and the promise that a run's
// result is fixed by its skill and seed, whatever ran before it and however many workers run.

#include "SimOptions.h"
#include "SimReport.h"
#include "SimWorld.h"
#include "SurvivalChart.h"
#include "support/ProgramRun.h"

#include "app/dev/Bot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(SimOptions, SkillValuesAreAValueAListOrARange) {
    const struct {
        const char* text;
        std::vector<float> values; // empty: refused
    } cases[] = {
        {"0.25", {0.25f}},
        {"0.1,0.2,0.4", {0.1f, 0.2f, 0.4f}},
        {"0.1:0.4:0.1", {0.1f, 0.2f, 0.3f, 0.4f}},
        {"0:1:0.5", {0.f, 0.5f, 1.f}},
        {"0.3:0.1:0.1", {}}, // backwards
        {"0.1:0.4:0", {}},   // no step
        {"0:1:0.0001", {}},  // too many values
        {"1.5", {}},         // not a chance
        {"0.1,,0.2", {}},
        {"", {}},
        {"0.1:0.2", {}},
        {"nan", {}},
    };
    for (const auto& c : cases) {
        std::vector<float> out;
        const bool ok = SimOptions::parseValues(c.text, 0.f, 1.f, out);
        // The expected answer follows from the list itself: an empty one means that parseValues()
        // must return false.
        EXPECT_EQ(ok, !c.values.empty()) << c.text;
        if (ok) {
            ASSERT_EQ(out.size(), c.values.size()) << c.text;
            for (std::size_t i = 0; i < out.size(); ++i) {
                // Steps such as 0.1 have no exact float form, so the values of a range are
                // compared with a tolerance.
                EXPECT_NEAR(out[i], c.values[i], 1e-6f) << c.text;
            }
        }
    }
}

TEST(SimOptions, EveryCombinationIsASkillAndImpossibleOnesAreRefused) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(
        SimOptions::parse({"--reaction", "0.2,0.3", "--miss", "0:0.02:0.01", "--runs", "5"}, options, error))
        << error;
    // Two reaction times by three miss rates (0, 0.01 and 0.02) make six skills.
    EXPECT_EQ(options.skills.size(), 6u);
    EXPECT_EQ(options.runs, 5);
    // The last skill pairs the last value of both lists.
    EXPECT_FLOAT_EQ(options.skills.back().reactionTime, 0.3f);
    EXPECT_FLOAT_EQ(options.skills.back().missRate, 0.02f);
    // No --draw was given, so the rate stays at the bot's own default.
    EXPECT_FLOAT_EQ(options.skills.back().drawRate, Bot::Options().drawRate);

    // In the first row each rate is a possible chance by itself, but together they come to 1.1.
    // The others are a count of zero, a value that is no number, an option without its value and
    // an unknown option.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--miss", "0.6", "--draw", "0.5"},
                                               {"--runs", "0"},
                                               {"--reaction", "x"},
                                               {"--jobs"},
                                               {"--frobnicate"}}) {
        EXPECT_FALSE(SimOptions::parse(bad, options, error)) << bad.front();
        EXPECT_FALSE(error.empty());
    }
}

TEST(SimReport, SharesPercentilesAndTheDeadliestLevelComeFromTheRuns) {
    auto run = [](int score, int level, bool finished = true) {
        SimRun r;
        r.score = score;
        r.level = level;
        r.seconds = score / 2.0;
        // Fever modes follow the level, which gives the mean below: (4 x 0 + 3 x 1 + 2 x 2 + 1 x
        // 3) / 10 = 1.
        r.feverModes = level - 1;
        r.finished = finished;
        return r;
    };
    // Ten runs: four end in level 1, three in level 2, two in level 3, one is cut off in level 4.
    const std::vector<SimRun> runs = {run(1, 1),  run(5, 1),  run(9, 1),  run(20, 1), run(31, 2),
                                      run(40, 2), run(50, 2), run(80, 3), run(99, 3), run(300, 4, false)};
    const SkillSummary s = SimReport::summarise(Skill{0.25f, 0.01f, 0.04f}, runs, 5);
    EXPECT_EQ(s.runs, 10);
    EXPECT_EQ(s.cutOff, 1);
    // Entry n is the share of runs that got at least to level n + 1: 10, 6, 3, 1 and 0 of the ten.
    // There are five entries because summarise() was asked for five levels.
    EXPECT_EQ(s.reached, (std::vector<double>{1.0, 0.6, 0.3, 0.1, 0.0}));
    // The shares are still taken over all ten runs, so they add up to 0.9: the cut-off run is in
    // the divisor but in no level.
    EXPECT_EQ(s.endedIn, (std::vector<double>{0.4, 0.3, 0.2, 0.0, 0.0})) << "a cut-off run ends nowhere";
    EXPECT_EQ(s.deadliestLevel, 1);
    EXPECT_DOUBLE_EQ(s.deadliestShare, 0.4);
    // Percentiles are actual scores, not blends of two. In sorted order 5, 40 and 99 stand at
    // indexes 1, 5 and 8, which are 0.9, 4.5 and 8.1 (the share times 9) rounded. The cut-off
    // run's 300 takes part in the ranking; without it the median would be 31.
    EXPECT_EQ(s.scoreP10, 5);
    EXPECT_EQ(s.scoreP50, 40);
    EXPECT_EQ(s.scoreP90, 99);
    EXPECT_DOUBLE_EQ(s.meanFeverModes, 1.0);

    const std::string csv = SimReport::csv({s});
    // Six line ends also mean that the last row is closed by one.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 6) << "a header and one row per level:\n" << csv;
    const std::string chart = SurvivalChart::svg({s, s}, "test <&>");
    EXPECT_EQ(chart.rfind("<svg", 0), 0u);
    // SVG is XML, so the markup characters of a title have to arrive as entities.
    EXPECT_NE(chart.find("test &lt;&amp;&gt;"), std::string::npos);
    // Each curve's path holds one absolute move command, the letter M. The count holds only while
    // no other text in the chart, the title included, has a capital M.
    EXPECT_EQ(std::count(chart.begin(), chart.end(), 'M'), 2) << "one curve per skill";
}

class SimWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp() puts the name it made in place of the X characters.
        char pattern[] = "/tmp/tuk-simworld-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    // Each run ends every singleton it made.
    void TearDown() override { fs::remove_all(m_dir); }
    std::string m_dir;
};

TEST_F(SimWorldTest, ARunsResultIsFixedByItsSkillAndSeedAlone) {
    const Skill skill{0.2f, 0.02f, 0.05f};
    SimRun alone, afterOthers, other;
    {
        // Each world has its own folder and ends with its block, so the two are never alive
        // together.
        SimWorld world("", "", m_dir + "/a", 120.0);
        alone = world.play(skill, 7);
    }
    {
        SimWorld world("", "", m_dir + "/b", 120.0);
        // A different run goes first in this world, so state it left behind would show up as a
        // difference in the run after it.
        other = world.play(Skill{0.4f, 0.1f, 0.1f}, 3);
        afterOthers = world.play(skill, 7);
        EXPECT_GT(world.getLevelCount(), 1);
    }
    // Stops here on a failed run, as comparing its numbers would prove nothing.
    ASSERT_FALSE(alone.failed);
    EXPECT_TRUE(alone.finished);
    EXPECT_GT(alone.score, 0);
    EXPECT_EQ(afterOthers.score, alone.score);
    EXPECT_EQ(afterOthers.level, alone.level);
    EXPECT_EQ(afterOthers.draws, alone.draws);
    EXPECT_EQ(afterOthers.feverModes, alone.feverModes);
    // Compared exactly, without a tolerance: the same skill and seed must give the very same time.
    EXPECT_EQ(afterOthers.seconds, alone.seconds);
    EXPECT_NE(other.score, alone.score) << "another skill and seed should play another run";
}

// The simulator plays the developer run: the run the program plays with --dev-run.
TEST_F(SimWorldTest, ARunIsTheRunTheGameItselfPlaysWithThatSeed) {
    SimRun run;
    {
        SimWorld world("", "", m_dir + "/a", 3600.0);
        const Bot::Options defaults;
        // The program below is started without any skill options, so the skill is put together
        // from the bot's defaults, with the same seed 5.
        run = world.play(Skill{defaults.reactionTime, defaults.missRate, defaults.drawRate}, 5);
    }
    const ProgramRun game = ProgramRun::of(
        std::string(TUK_EXECUTABLE) + " --headless --bot --dev-run --seed 5 --data-dir " + m_dir + "/game");
    ASSERT_EQ(game.exitCode, 0) << game.output;
    char line[160];
    std::snprintf(line, sizeof line, "score %d level %d fever %d draws %d seconds %.2f\n", run.score,
                  run.level, run.feverModes, run.draws, run.seconds);
    // The program's line has to match as a whole, so the time is compared to two decimals and the
    // other values exactly.
    EXPECT_NE(game.output.find(line), std::string::npos)
        << "simulated: " << line << "the game: " << game.output;
}

TEST(SimProgram, TheResultsDoNotDependOnTheNumberOfWorkers) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("tuk-sim-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string csv[2];
    // The first pass uses one worker and the second four, each with its own CSV file; the chart is
    // written to the same path both times.
    for (int i = 0; i < 2; ++i) {
        const fs::path file = dir / ("runs" + std::to_string(i) + ".csv");
        const ProgramRun r = ProgramRun::of(
            std::string(TUK_SIM_EXECUTABLE) + " --runs 6 --reaction 0.2,0.35 --jobs " + (i == 0 ? "1" : "4") +
            " --csv " + file.string() + " --svg " + (dir / "chart.svg").string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("runs/s"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("game seconds per wall second"), std::string::npos) << r.output;
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        csv[i] = text.str();
    }
    // A file that could not be opened reads as empty text, and two of those would compare equal
    // below.
    EXPECT_FALSE(csv[0].empty());
    EXPECT_EQ(csv[0], csv[1]);
    EXPECT_TRUE(fs::file_size(dir / "chart.svg") > 0);
    fs::remove_all(dir);
}

} // namespace
