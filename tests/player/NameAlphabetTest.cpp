#include "player/NameAlphabet.h"

#include <gtest/gtest.h>

namespace {

TEST(NameAlphabetTest, LettersWrapAtBothEnds) {
    EXPECT_EQ(NameAlphabet::letterAt(0), "A");
    EXPECT_EQ(NameAlphabet::letterAt(25), "Z");
    EXPECT_EQ(NameAlphabet::letterAt(26), "0");
    EXPECT_EQ(NameAlphabet::letterAt(35), "9");
    EXPECT_EQ(NameAlphabet::letterAt(36), "A");
    EXPECT_EQ(NameAlphabet::letterAt(-1), "9");
    EXPECT_EQ(NameAlphabet::indexOf("K"), 10);
    EXPECT_EQ(NameAlphabet::indexOf("9"), 35);
    EXPECT_EQ(NameAlphabet::indexOf("a"), -1);
    EXPECT_EQ(NameAlphabet::indexOf("AB"), -1);
    EXPECT_EQ(NameAlphabet::indexOf(""), -1);
}

// Whatever is stored as the last name, the three columns start inside the alphabet.
TEST(NameAlphabetTest, StoredNamesOfAnyShapeStartInsideTheAlphabet) {
    using Indices = std::array<int, 3>;
    const struct {
        const char* stored;
        Indices expected;
    } cases[] = {
        {"", {0, 0, 0}},
        {"K9A", {10, 35, 0}},
        {"K", {10, 0, 0}}, // shorter
        {"K9", {10, 35, 0}},
        {"K9AZZZ", {10, 35, 0}}, // longer
        {"k9a", {0, 35, 0}},     // lower case is not in the alphabet
        {"A-B", {0, 0, 1}},      // other characters
        {"\xC3\x84"
         "BC",
         {0, 1, 2}}, // multi-byte first letter
        {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", {0, 0, 0}},
        {"\xF0\x9F\x98\x80Z", {0, 25, 0}},
        {"\x80\xFF", {0, 0, 0}}, // not UTF-8 at all
        {"Z\0Z", {25, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameAlphabet::startingIndices(c.stored), c.expected) << c.stored;
    }
    EXPECT_EQ(NameAlphabet::startingIndices(std::string("Z\0Z", 3)), (Indices{25, 0, 25}));
}

} // namespace
