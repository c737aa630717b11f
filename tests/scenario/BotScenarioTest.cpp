// The bot plays through the same presses as a person: its mistakes are the game's losses and
// draws, its runs end the game's way, and a headless run of the program reports one line that a
// seed fixes.

#include "GameViewScenarioSupport.h"

#include <cstdio>
#include <regex>
#include <sys/wait.h>

using namespace scenario;

namespace {

// The fixed seed makes the bot's rolls repeat from one test run to the next.
Bot::Options botWith(float missRate, float drawRate, float reaction = 0.25f) {
    Bot::Options options;
    options.missRate = missRate;
    options.drawRate = drawRate;
    options.reactionTime = reaction;
    options.seed = 99;
    return options;
}

class BotRun : public RunScenario {};

// Stops at the final game over, not at the earlier pre-game-over state. It also returns silently
// when the time is up, so callers check which of the two happened.
void playUntilOver(int maxSeconds) {
    for (int i = 0; i < maxSeconds * 60 && !GameManager::getInstance()->isGameOver(); ++i) {
        engine::Director::getInstance()->stepFrame();
    }
}

// One roll is split into bands: below 0.1 the bot loses, from there up to 0.1 + 0.2 it draws, and
// above that it wins. So 0.29 still draws, while 0.30 already wins.
TEST(BotChoice, PressesTheWinningSignUnlessItRollsAMistake) {
    const Bot::Options options = botWith(0.1f, 0.2f);
    const struct {
        float roll;
        TUKType block;
        TUKType pressed;
    } cases[] = {
        {0.05f, ROCK, SCISSORS}, {0.05f, PAPER, ROCK},    {0.05f, SCISSORS, PAPER}, // loses
        {0.15f, ROCK, ROCK},     {0.29f, PAPER, PAPER},                             // draws
        {0.30f, ROCK, PAPER},    {0.99f, SCISSORS, ROCK}, {0.5f, PAPER, SCISSORS},  // wins
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bot::chooseSign(options, c.block, c.roll), c.pressed)
            << c.roll << " against " << toString(c.block);
    }
}

TEST_F(BotRun, ABotThatAlwaysMissesLosesOnItsFirstPress) {
    startRun(0, botWith(1.f, 0.f));
    // One reaction time, the default of botWith, is just enough for the first press.
    stepFrames(framesFor(0.25f));
    EXPECT_EQ(run()->getBot()->getPressCount(), 1);
    EXPECT_TRUE(game()->isPreGameOver());
    EXPECT_EQ(game()->getScore(), 0);
    // A losing first press does not start the gauge.
    EXPECT_FALSE(gauge()->isStarted());
    playUntilOver(5);
    EXPECT_EQ(run()->getBot()->getPressCount(), 1) << "the bot pressed after the loss";
}

TEST_F(BotRun, ABotThatOnlyDrawsWaitsOutEveryLockUntilTheGaugeIsEmpty) {
    startRun(0, botWith(0.f, 1.f));
    playUntilOver(60);
    ASSERT_TRUE(game()->isGameOver());
    const int presses = run()->getBot()->getPressCount();
    // A press on locked buttons would raise the press count but not the draw count, so equality
    // proves that the bot waited.
    EXPECT_EQ(game()->getDrawCount(), presses) << "a press fell on locked buttons";
    EXPECT_EQ(game()->getScore(), 0);
    // The gauge ran from the first draw: first_point / the drain of level 1, a draw every
    // draw_delay + reaction seconds.
    const GameConfiguration* config = game()->getConfig();
    // The score stays 0, so level 1 and its drain rate hold for the whole run.
    const double seconds = config->getTimeInfo().firstPoint / config->getLevelInfo(1).decreasePointPerSec;
    // The 0.25 is botWith's default reaction time and has to change with it.
    const double perDraw = config->getTimeInfo().drawDelay + 0.25;
    // The first draw starts the gauge, hence the + 1. The margin of 2 covers rounding to whole
    // frames.
    EXPECT_NEAR(presses, seconds / perDraw + 1, 2);
}

TEST_F(BotRun, AFlawlessBotPlaysThroughFeverModeOnTheFeverButtons) {
    startRun(0, botWith(0.f, 0.f, 0.1f));
    playUntilOver(40);
    EXPECT_FALSE(game()->isPreGameOver());
    EXPECT_FALSE(game()->isGameOver());
    EXPECT_GE(game()->getFeverModeCount(), 2);
    // A flawless bot outlasts the 40 seconds, so the run is still open and its summary unfinished.
    EXPECT_EQ(game()->getDrawCount(), 0);
    // Every press won, fever presses included.
    EXPECT_EQ(game()->getScore(), run()->getBot()->getPressCount());
    const RunSummary summary = run()->getSummary();
    EXPECT_FALSE(summary.finished);
    EXPECT_EQ(summary.score, game()->getScore());
    EXPECT_GT(summary.level, 3);
}

// Returns the program's standard output. The dummy SDL drivers remove the need for a display or
// sound device, and dropping stderr keeps log lines out of the text to be matched. exitCode is -1
// if the pipe cannot be opened or the program did not exit normally.
std::string runProgram(const std::string& args, int& exitCode) {
    const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + TUK_EXECUTABLE +
                                " " + args + " 2>/dev/null";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        exitCode = -1;
        return output;
    }
    char buffer[256];
    // A line longer than the buffer arrives in pieces, which are joined here.
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    const int status = pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

TEST_F(BotRun, AHeadlessBotRunPrintsOneLineThatItsSeedFixes) {
    const std::string args = "--headless --bot --seed 5 --data-dir " + m_dir + "/program";
    int first = 0;
    int second = 0;
    const std::string line = runProgram(args, first);
    // The second run uses the same data directory, so whatever the first left there must not
    // change the result.
    const std::string again = runProgram(args, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    // regex_match has to cover the entire output, so an extra line or a trailing word fails.
    EXPECT_TRUE(
        std::regex_match(line, std::regex(R"(score \d+ level \d+ fever \d+ draws \d+ seconds \d+\.\d\d\n)")))
        << line;
    EXPECT_EQ(line, again);

    // A run cut short says so.
    int cut = 0;
    // Stopping at the frame limit still counts as success: the exit code is 0 and only the line
    // tells the difference.
    const std::string shortRun = runProgram(args + " --frames 30", cut);
    EXPECT_EQ(cut, 0);
    EXPECT_NE(shortRun.find(" unfinished"), std::string::npos) << shortRun;
}

} // namespace
