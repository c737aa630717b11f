/*
 * Covers the ZFStringUtils helpers for reading numbers, replacing and finding text, splitting
 * UTF-8 and storing text files. The string helpers are plain functions of their input and are
 * tested mainly through tables of cases. The file helpers need a writable directory, so their test
 * runs on the engine fixture.
 */
#include "framework/ZFStringUtils.h"

#include "FrameworkFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zanfir::ZFStringUtils;

TEST(ZFStringUtilsTest, ToNumberReadsTheLeadingNumberOrZero) {
    struct Case {
        const char* text;
        long expected;
    };
    // Leading blanks are skipped, a sign is accepted and reading stops at the first character that
    // does not fit, so "42x" gives 42. A zero can therefore mean a real zero or that nothing could
    // be read.
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"42x", 42},
        {"  17", 17},
        {"-8", -8},
        {"-", 0},
        {"1724025600", 1724025600L},
        {"99999999999999999999", 0}, // out of range: nothing parses
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZFStringUtils::toNumber<long>(c.text), c.expected) << '"' << c.text << '"';
    }
    EXPECT_FLOAT_EQ(ZFStringUtils::toNumber<float>("2.5s"), 2.5f);
}

TEST(ZFStringUtilsTest, ReplaceAllNeverSearchesWhatItInserted) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    };
    // The search goes on behind the inserted text. In the first case each of the three letters is
    // doubled once, giving six; searching the insertion again would find another "a" each time and
    // not end.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"character_%s", "%s", "rock", "character_rock"},
        {"a-b-c", "-", "", "abc"},
        {"abab", "ab", "b", "bb"},
        {"none here", "x", "y", "none here"},
        {"abc", "", "x", "abc"}, // an empty pattern changes nothing instead of looping
        {"", "a", "b", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZFStringUtils::replaceAll(c.text, c.from, c.to), c.expected) << c.text << " / " << c.from;
    }
}

TEST(ZFStringUtilsTest, IsIntegerAcceptsOnlyPlainDigits) {
    EXPECT_TRUE(ZFStringUtils::isInteger("0"));
    EXPECT_TRUE(ZFStringUtils::isInteger("0123456789"));
    // The last sample is the Arabic-Indic digit three in UTF-8, a digit in Unicode but not one of
    // the characters 0 to 9.
    for (const char* text : {"", "-1", "+1", "1.5", " 1", "1 ", "12a", "\xd9\xa3"}) {
        EXPECT_FALSE(ZFStringUtils::isInteger(text)) << '"' << text << '"';
    }
    EXPECT_TRUE(ZFStringUtils::isContains("GIFT_MGR_SCHEDULER", "MGR"));
    // The empty text counts as contained in any text.
    EXPECT_TRUE(ZFStringUtils::isContains("abc", ""));
    EXPECT_FALSE(ZFStringUtils::isContains("abc", "abcd"));
}

// The lead byte of a character tells how many bytes belong together. The first literal is split
// before "b" because a hex escape would otherwise take that letter as another hex digit.
TEST(ZFStringUtilsTest, ToArraySplitsUtf8IntoCharacters) {
    // a, e-acute (2 bytes), b, the hiragana "a" (3 bytes), a 4-byte emoji, z.
    EXPECT_THAT(ZFStringUtils::toArray("a\xc3\xa9"
                                       "b\xe3\x81\x82\xf0\x9f\x98\x80z"),
                ElementsAre("a", "\xc3\xa9", "b", "\xe3\x81\x82", "\xf0\x9f\x98\x80", "z"));
    EXPECT_THAT(ZFStringUtils::toArray("-120"), ElementsAre("-", "1", "2", "0"));
    EXPECT_THAT(ZFStringUtils::toArray(""), IsEmpty());
    // A stray continuation byte at the start still yields a piece rather than being lost.
    EXPECT_THAT(ZFStringUtils::toArray("\x80x"), ElementsAre("\x80", "x"));
}

class ZFStringUtilsFileTest : public tuk_test::FrameworkFixture {};

TEST_F(ZFStringUtilsFileTest, TextFilesRoundTripThroughTheWritableDirectory) {
    // The explicit length carries the text past the nul byte, and the euro sign adds bytes outside
    // ASCII.
    const std::string text = std::string("line 1\nline 2\0after nul", 22) + "\xe2\x82\xac";
    ASSERT_TRUE(ZFStringUtils::writeTextFile("notes/record.txt", text));
    // The file is found by its full path and by the relative path it was written under.
    EXPECT_EQ(ZFStringUtils::readTextFile(dataDir() + "notes/record.txt"), text);
    EXPECT_EQ(ZFStringUtils::readTextFile("notes/record.txt"), text);

    // The second write is shorter, so any remainder of the first would show up in the text read
    // back.
    ASSERT_TRUE(ZFStringUtils::writeTextFile("notes/record.txt", "short"));
    EXPECT_EQ(ZFStringUtils::readTextFile("notes/record.txt"), "short");

    // A missing file reads as an empty text, which the result alone cannot tell from an empty
    // file.
    EXPECT_EQ(ZFStringUtils::readTextFile("notes/missing.txt"), "");
    // Each number becomes one byte, so a zero does not end the string and 0xff is kept.
    EXPECT_EQ(ZFStringUtils::toString({'o', 'k', 0, 0xff}), std::string("ok\0\xff", 4));
}
