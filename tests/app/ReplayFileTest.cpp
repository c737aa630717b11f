// The replay file reads back exactly what was written, and refuses every damaged, truncated or
// foreign text with one line instead of guessing.

#include "app/replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::InputEvent;
using engine::KeyCode;

// One replay that holds each kind of line and picks values that are easy to lose on the way
// through text. The refusal test also cuts its damaged texts from it, so changing the end values
// here means changing them there.
Replay sample() {
    Replay replay;
    // The largest 64-bit value. A reader that went through a double would round it up to 2^64 and
    // lose it.
    replay.seed = 18446744073709551615ull;
    replay.configurationDigest = "0123456789abcdef0123456789abcdef";
    replay.design = engine::Size(960.f, 1280.f);
    replay.boost = 20;
    replay.singleRun = false;
    replay.devRun = true;
    replay.botRunSeed = 77;
    replay.clockStart = 1798122078372724;
    // Comes to -18000, so the minus sign has to survive as well.
    replay.utcOffset = -5 * 3600;
    // The text mixes quotes, a backslash followed by the letter n, a real line break, a tab and
    // characters outside ASCII. The two kinds of "new line" must not be confused when they are
    // escaped. An empty file must come back as an entry and not vanish.
    replay.dataFiles = {{"settings.json", "{\"a\":\"line\\none\"}\n\ttab \u00e9\u4e2d"}, {"empty.txt", ""}};
    auto input = [](std::uint64_t frame, InputEvent event) {
        return ReplayEntry{frame, ReplayEntry::Kind::Input, event};
    };
    // Frames may repeat but never go back, and entries of the same frame must keep their order. A
    // third has no exact binary or decimal form, so it comes back unchanged only if enough digits
    // are written. Negative and large touch ids are covered too.
    replay.entries = {
        input(3, InputEvent::touch(InputEvent::Kind::TouchBegan, -1, {0.1f, 1279.99f})),
        input(3, InputEvent::touch(InputEvent::Kind::TouchMoved, -1, {1.f / 3.f, -2.5e-7f})),
        input(4, InputEvent::touch(InputEvent::Kind::TouchEnded, 1000, {360.f, 100.f})),
        input(4, InputEvent::touch(InputEvent::Kind::TouchCancelled, 7, {0.f, 0.f})),
        input(9, InputEvent::keyEvent(true, KeyCode::Left)),
        input(9, InputEvent::keyEvent(false, KeyCode::Back)),
        ReplayEntry{12, ReplayEntry::Kind::Background, {}},
        ReplayEntry{12, ReplayEntry::Kind::Foreground, {}},
        input(700, InputEvent::keyEvent(true, KeyCode::Enter)),
    };
    replay.runs = {{500, 57, 3}, {900, 0, 1}};
    replay.end = {961, 12, 1};
    return replay;
}

TEST(ReplayFile, ReadsBackEveryKindOfLineExactly) {
    const Replay written = sample();
    const std::string text = ReplayFile::format(written);
    Replay read;
    std::string error;
    ASSERT_TRUE(ReplayFile::parse(text, read, error)) << error << "\n" << text;
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.configurationDigest, written.configurationDigest);
    // Compared with exact equality and not with a tolerance: a replay must feed back the very same
    // numbers.
    EXPECT_EQ(read.design.width, written.design.width);
    EXPECT_EQ(read.design.height, written.design.height);
    EXPECT_EQ(read.boost, written.boost);
    EXPECT_EQ(read.singleRun, written.singleRun);
    EXPECT_EQ(read.devRun, written.devRun);
    EXPECT_EQ(read.botRunSeed, written.botRunSeed);
    EXPECT_EQ(read.clockStart, written.clockStart);
    EXPECT_EQ(read.utcOffset, written.utcOffset);
    EXPECT_EQ(read.dataFiles, written.dataFiles) << "data files must come back byte for byte";
    EXPECT_EQ(read.entries, written.entries) << "locations must read back to the same floats";
    EXPECT_EQ(read.runs, written.runs);
    EXPECT_EQ(read.end, written.end);
    // Written again, it is the same text.
    EXPECT_EQ(ReplayFile::format(read), text);
}

TEST(ReplayFile, RefusesDamagedTruncatedAndForeignTextsWithOneLine) {
    const std::string good = ReplayFile::format(sample());
    // The first line with its line break, so that damaged lines can follow a header that is itself
    // valid. Otherwise the header would be refused first and the later checks never reached.
    const std::string header = good.substr(0, good.find('\n') + 1);
    // The same end line that sample() produces, written out by hand to complete the texts below.
    const std::string end = "{\"f\":961,\"end\":{\"score\":12,\"level\":1}}\n";
    auto withHeader = [&](const std::string& rest) { return header + rest; };
    // Each text is meant to have one fault, and the message must point at that fault. The binary
    // text is given its length of 10 because it contains zero bytes, which would otherwise end the
    // string early. The text cut after a whole line is valid JSON throughout and can be caught
    // only by its missing end line. The overlong line holds 5 x 1048576 = 5242880 characters of
    // filler.
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "not a TUK replay"},
        {"a JSON object of another program", "{\"name\":\"x\"}\n", "not a TUK replay"},
        {"plain text", "hello world\n", "not a TUK replay"},
        {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not a TUK replay"},
        {"a newer version", "{\"tuk_replay\":2}\n", "version 2 is not supported"},
        {"a header without a seed", "{\"tuk_replay\":1}\n" + end, "\"seed\""},
        {"a bad digest",
         "{\"tuk_replay\":1,\"seed\":1,\"config\":\"abc\",\"design\":[720,1280],\"boost\":0,\"single_run\":"
         "true}\n" +
             end,
         "md5"},
        {"no design area",
         "{\"tuk_replay\":1,\"seed\":1,\"config\":\"0123456789abcdef0123456789abcdef\",\"design\":[0,1280],"
         "\"boost\":0,\"single_run\":true}\n" +
             end,
         "design"},
        {"cut in the middle of a line", good.substr(0, good.size() / 2), "truncated"},
        {"cut after a whole line", good.substr(0, good.rfind("{\"f\":961")), "no end line"},
        {"text after the end line", good + end, "after the end line"},
        {"frames going back",
         withHeader("{\"f\":9,\"key\":\"pressed\",\"code\":\"left\"}\n{\"f\":8,\"key\":\"released\",\"code\":"
                    "\"left\"}\n" +
                    end),
         "line 3"},
        {"an unknown key", withHeader("{\"f\":9,\"key\":\"pressed\",\"code\":\"f13\"}\n" + end),
         "unknown key"},
        {"an unknown event naming a new line",
         withHeader("{\"f\":9,\"touch\":\"ended\\n  x\",\"id\":1,\"x\":1,\"y\":1}\n" + end),
         "unknown touch event"},
        {"a touch phase for a key", withHeader("{\"f\":9,\"key\":\"began\",\"code\":\"left\"}\n" + end),
         "unknown key event"},
        {"a location that is not a number",
         withHeader("{\"f\":9,\"touch\":\"began\",\"id\":1,\"x\":\"a\",\"y\":1}\n" + end), "\"x\""},
        {"a location out of any screen",
         withHeader("{\"f\":9,\"touch\":\"began\",\"id\":1,\"x\":1e300,\"y\":1}\n" + end), "\"x\""},
        {"a negative frame", withHeader("{\"f\":-1,\"app\":\"background\"}\n" + end), "\"f\""},
        {"an unknown line", withHeader("{\"f\":9,\"weather\":\"rain\"}\n" + end), "not a replay line"},
        {"a broken JSON line", withHeader("{\"f\":9,\"touch\":\n" + end), "line 2"},
        {"a line too long", withHeader("{\"f\":9,\"app\":\"" + std::string(5u << 20, 'x') + "\"}\n" + end),
         "longer"},
        {"a negative score", withHeader("{\"f\":961,\"end\":{\"score\":-4,\"level\":1}}\n"), "\"score\""},
        {"a data file with a path", withHeader("{\"data_file\":\"../settings.json\",\"text\":\"x\"}\n" + end),
         "plain file name"},
        {"a data file in a folder", withHeader("{\"data_file\":\"a/b\",\"text\":\"x\"}\n" + end),
         "plain file name"},
        {"a data file twice",
         withHeader("{\"data_file\":\"a\",\"text\":\"\"}\n{\"data_file\":\"a\",\"text\":\"\"}\n" + end),
         "twice"},
        {"a data file after an event",
         withHeader("{\"f\":9,\"app\":\"background\"}\n{\"data_file\":\"b\",\"text\":\"\"}\n" + end),
         "after the first event"},
        {"a header without a clock",
         "{\"tuk_replay\":1,\"seed\":1,\"config\":\"0123456789abcdef0123456789abcdef\",\"design\":[720,1280],"
         "\"boost\":0,\"single_run\":true,\"dev_run\":false}\n" +
             end,
         "\"clock\""},
    };
    for (const auto& c : cases) {
        // New for each case, so neither a half-filled replay nor an old message carries over.
        Replay out;
        std::string error;
        EXPECT_FALSE(ReplayFile::parse(c.text, out, error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        // Holds even where the bad input contains a line break: the touch name "ended\n  x" turns
        // into two lines once the JSON is decoded, so the message can't repeat it as it stands.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ReplayFile, LoadNamesTheFileItCannotRead) {
    Replay out;
    std::string error;
    EXPECT_FALSE(ReplayFile::load("/nonexistent/replay.jsonl", out, error));
    // Compared as a whole, unlike the parse errors above: the path comes first, then the reason.
    EXPECT_EQ(error, "/nonexistent/replay.jsonl: cannot be read");
}

} // namespace
