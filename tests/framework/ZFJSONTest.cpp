/*
 * Checks the JSON text that ZFJSON writes for ZFValue trees and the way its parser treats sound,
 * broken and extreme input. Writing is compared as whole strings, so member order, spacing and
 * number format are part of what is fixed here. Parsing hands back a rapidjson document that
 * carries its own error state, which the tests query before they read members.
 */
#include "framework/ZFJSON.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using zanfir::ZFJSON;
using zanfir::ZFValue;
using zanfir::ZFValueMap;
using zanfir::ZFValueVector;

TEST(ZFJSONTest, ValuesBecomeCompactJsonWithMembersInKeyOrder) {
    const ZFValueMap params{
        {"score", 42},
        {"best", std::uint64_t{18446744073709551615ULL}},
        {"ratio", 0.1f},
        {"precise", 2.5},
        {"fever", true},
        {"name", "VOR \"lix\""},
        {"list", ZFValueVector{1, "two", ZFValueVector{}, ZFValueMap{}}},
        {"nested", ZFValueMap{{"b", -1}, {"a", false}}},
        {"nothing", ZFValue()},
    };
    // Members come out sorted by key, whatever the order above. The value of best is the largest
    // unsigned 64-bit number, which a double would round, and 0.1f has to print as 0.1 and not
    // with the extra digits it gains when widened to double.
    EXPECT_EQ(ZFJSON::toJSON(params),
              "{\"best\":18446744073709551615,\"fever\":true,\"list\":[1,\"two\",[],{}],"
              "\"name\":\"VOR \\\"lix\\\"\",\"nested\":{\"a\":false,\"b\":-1},\"nothing\":null,"
              "\"precise\":2.5,\"ratio\":0.1,\"score\":42}");
    EXPECT_EQ(ZFJSON::toJSON(ZFValue()), "null");
    // The three UTF-8 bytes of the euro sign pass through unescaped.
    EXPECT_EQ(ZFJSON::toJSON("\xe2\x82\xac"), "\"\xe2\x82\xac\"");
}

TEST(ZFJSONTest, NumbersWithoutJsonFormBecomeNullSoTheTextStaysValid) {
    const ZFValueVector values{std::nan(""), std::numeric_limits<float>::infinity(), 1};
    const std::string text = ZFJSON::toJSON(values);
    EXPECT_EQ(text, "[null,null,1]");
    EXPECT_FALSE(ZFJSON::parse(text).HasParseError());
}

TEST(ZFJSONTest, ParseLeavesErrorsToTheCaller) {
    const rapidjson::Document good = ZFJSON::parse("{\"a\":[1,2]}");
    ASSERT_FALSE(good.HasParseError());
    EXPECT_EQ(good["a"].Size(), 2u);
    EXPECT_TRUE(ZFJSON::parse("").HasParseError());
    EXPECT_TRUE(ZFJSON::parse("{\"a\":").HasParseError());

    rapidjson::Document doc(rapidjson::kObjectType);
    // The explicit length keeps the nul inside the text; without it the string would end after
    // "with".
    const std::string text("with\0nul", 8);
    rapidjson::Value copy = ZFJSON::value(text, doc.GetAllocator());
    EXPECT_EQ(std::string(copy.GetString(), copy.GetStringLength()), text);
}

// A hostile text must neither exhaust the stack nor read outside the text or its number tables.
TEST(ZFJSONTest, HostileTextsAreRefusedOrReadSafely) {
    EXPECT_TRUE(ZFJSON::parse(std::string(100000, '[')).HasParseError());
    // Depth alone is no error: the same 100000 brackets parse once they are closed.
    EXPECT_FALSE(ZFJSON::parse(std::string(100000, '[') + std::string(100000, ']')).HasParseError());
    // The number is about 1e-701, far below the smallest double, so it reads as zero and is not an
    // error.
    const rapidjson::Document tiny = ZFJSON::parse("[0." + std::string(700, '0') + "1]");
    ASSERT_FALSE(tiny.HasParseError());
    EXPECT_EQ(tiny[0].GetDouble(), 0.0);
    // The text breaks off after two bytes of a four-byte UTF-8 character, inside a string with no
    // closing quote.
    EXPECT_TRUE(ZFJSON::parse("[\"\xF0\x9F").HasParseError());
}
