/*
 * Feeds argument lists to LaunchOptions::parse and checks the three things that come back: the
 * boolean result, the filled options and the error text. Accepted lists are checked field by
 * field, refused ones by a telling part of the message. Some tests parse several lists into the
 * same object on purpose, which shows how a new list acts on values left by the one before. The
 * last test reads the usage text and does no parsing.
 */
#include "app/LaunchOptions.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct BadCase {
    std::vector<std::string> args;
    // A fragment that the error must contain, so the rest of the wording can change without
    // breaking the table.
    const char* messagePart;
};

TEST(LaunchOptions, ReadsEveryFlag) {
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(LaunchOptions::parse(
        {"--headless", "--frames",           "120",   "--seed",     "42",          "--screenshot",
         "out.png",    "--screenshot-frame", "60",    "--data-dir", "/tmp/d",      "--window",
         "450x800",    "--fullscreen",       "--bot", "--fps",      "--dev-scene", "--boost",
         "50",         "--bot-reaction",     "0.5",   "--bot-miss", "0.1",         "--bot-draw",
         "0.2"},
        o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.screenshotPath, "out.png");
    EXPECT_EQ(o.screenshotFrame, 60);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.windowWidth, 450);
    EXPECT_EQ(o.windowHeight, 800);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.bot);
    EXPECT_TRUE(o.fpsLog);
    EXPECT_TRUE(o.devScene);
    EXPECT_EQ(o.boost, 50);
    EXPECT_FLOAT_EQ(o.botReaction, 0.5f);
    EXPECT_FLOAT_EQ(o.botMiss, 0.1f);
    EXPECT_FLOAT_EQ(o.botDraw, 0.2f);

    // Recording and replaying need separate calls because one list may not hold both. The object
    // still has the bot flag and a seed from the earlier lists, yet the replay list must pass, so
    // conflicts have to be judged by the current arguments and not by leftover fields.
    ASSERT_TRUE(LaunchOptions::parse({"--bot", "--record", "run.jsonl"}, o, error)) << error;
    EXPECT_EQ(o.recordPath, "run.jsonl");
    ASSERT_TRUE(LaunchOptions::parse({"--headless", "--replay", "run.jsonl"}, o, error)) << error;
    EXPECT_EQ(o.replayPath, "run.jsonl");
}

TEST(LaunchOptions, RefusesBadInputWithAMessage) {
    // The rows go from malformed values to values out of range, then to pairs that clash. Miss and
    // draw chances of 0.6 each make 1.2, which is more than 1. A miss chance of 1 given alone is
    // refused too, so the draw chance must have a default above 0. The path rows cover a missing
    // folder, a plain file where a folder is needed and a folder where a file is needed.
    const BadCase cases[] = {
        {{"--bogus"}, "unknown option"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--window", "800"}, "--window"},
        {{"--window", "10x10"}, "--window"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--screenshot-frame", "x"}, "--screenshot-frame"},
        {{"--boost", "-5"}, "--boost"},
        {{"--bot-reaction", "61"}, "--bot-reaction"},
        {{"--bot-miss", "1.5"}, "--bot-miss"},
        {{"--bot-draw", "nan"}, "--bot-draw"},
        {{"--bot-miss", "0.6", "--bot-draw", "0.6"}, "add up"},
        {{"--bot-miss", "1"}, "--bot-miss 1 needs --bot-draw 0"},
        {{"--assets", ""}, "--assets"},
        {{"--assets", "/no/such/folder"}, "--assets"},
        {{"--assets", "/etc/hostname"}, "--assets"},
        {{"--screenshot", "/no/such/folder/out.png"}, "--screenshot"},
        {{"--screenshot", "/tmp"}, "--screenshot"},
        {{"--screenshot", "/etc/hostname/out.png"}, "--screenshot"},

        {{"--record", ""}, "--record"},
        {{"--record", "a.jsonl", "--replay", "b.jsonl"}, "cannot go together"},
        {{"--replay", "b.jsonl", "--seed", "4"}, "--seed cannot go with --replay"},
        {{"--bot", "--replay", "b.jsonl"}, "--bot cannot go with --replay"},
        {{"--replay", "b.jsonl", "--boost", "10"}, "--boost cannot go with --replay"},
        {{"--record", "a.jsonl", "--dev-scene"}, "developer test scene"},
    };
    for (const auto& c : cases) {
        // Fresh objects for each row, so a message from the row before can't satisfy the search
        // below.
        LaunchOptions o;
        std::string error;
        EXPECT_FALSE(LaunchOptions::parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
    }
}

TEST(LaunchOptions, PathsAreCheckedAndTheDataFolderMadeAbsolute) {
    LaunchOptions o;
    std::string error;
    // The accepted side of the path and chance rules: 1 + 0 stays within the limit, and the
    // screenshot file need not exist as long as its folder does.
    ASSERT_TRUE(LaunchOptions::parse({"--data-dir", "d", "--assets", "/tmp", "--bot-miss", "1", "--bot-draw",
                                      "0", "--screenshot", "/tmp/tuk-out.png"},
                                     o, error))
        << error;
    EXPECT_EQ(o.dataDir, (std::filesystem::current_path() / "d").string());
    EXPECT_EQ(o.assetsDir, "/tmp");
    EXPECT_FLOAT_EQ(o.botMiss, 1.f);
}

TEST(LaunchOptions, ChoosesHowTheDesktopAdsAndGamesServiceBehave) {
    LaunchOptions o;
    std::string error;
    // An empty list is valid and leaves the defaults in place.
    ASSERT_TRUE(LaunchOptions::parse({}, o, error));
    EXPECT_EQ(o.ads, "normal");
    EXPECT_FALSE(o.signInFails);
    ASSERT_TRUE(LaunchOptions::parse({"--ads", "no-fill", "--sign-in", "fail"}, o, error)) << error;
    EXPECT_EQ(o.ads, "no-fill");
    EXPECT_TRUE(o.signInFails);
    // Parsed into the object whose signInFails is now true, so "ok" has to set it back to false
    // and not merely leave it alone.
    ASSERT_TRUE(LaunchOptions::parse({"--ads", "unavailable", "--sign-in", "ok"}, o, error)) << error;
    EXPECT_EQ(o.ads, "unavailable");
    EXPECT_FALSE(o.signInFails);
    EXPECT_FALSE(LaunchOptions::parse({"--ads", "sometimes"}, o, error));
    EXPECT_NE(error.find("--ads"), std::string::npos) << error;
    EXPECT_FALSE(LaunchOptions::parse({"--sign-in"}, o, error));
    EXPECT_NE(error.find("needs a value"), std::string::npos) << error;
}

} // namespace

TEST(LaunchOptions, HelpListsTheControls) {
    const std::string usage = LaunchOptions::usage();
    for (const char* control :
         {"Left or A", "Down or S", "Right or D", "Escape", "F11", "gamepad", "mouse"}) {
        // The search is case sensitive, and a control missing from the text is named in the
        // failure.
        EXPECT_NE(usage.find(control), std::string::npos) << control;
    }
}
