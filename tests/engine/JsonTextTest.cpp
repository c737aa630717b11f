/*
 * Holds parseJsonText to exact results: it fills a rapidjson document and returns true, or returns
 * false and puts the reason in a string. Number tests go through readNumber, which wraps the
 * digits in a small object and reads the member back as a double. The others cover integer kinds,
 * broken UTF-8, error offsets and deep nesting.
 */
#include "engine/base/JsonText.h"

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// The one member "a" of a text that must parse.
double readNumber(const std::string& number) {
    rapidjson::Document document;
    std::string why;
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns a double.
    EXPECT_TRUE(engine::parseJsonText("{\"a\":" + number + "}", document, why)) << why;
    if (!document.IsObject() || !document.HasMember("a") || !document["a"].IsNumber()) {
        ADD_FAILURE() << number << " did not read as a number";
        // NaN equals nothing, so the caller's own comparison fails as well.
        return std::nan("");
    }
    return document["a"].GetDouble();
}

TEST(JsonTextTest, LongFractionsReadAsTheirNearestDouble) {
    const std::string zeros30(30, '0');
    const std::string zeros300(300, '0');
    const std::string zeros700(700, '0');
    EXPECT_EQ(readNumber("0." + zeros30 + "0"), 0.0);
    // 300 zeros put the 1 in the 301st decimal place.
    EXPECT_EQ(readNumber("0." + zeros300 + "1"), 1e-301);
    EXPECT_EQ(readNumber("0." + zeros700 + "1"), 0.0);
    EXPECT_EQ(readNumber("-0." + zeros700 + "1"), 0.0);
    // 0.0 and -0.0 compare equal, so the sign needs a check of its own.
    EXPECT_TRUE(std::signbit(readNumber("-0." + zeros700 + "1")));
    EXPECT_EQ(readNumber("1" + zeros300 + "e-300"), 1.0);
    // The 1 stands in the 701st place, and e700 brings it back to 0.1. The digits alone would
    // underflow to 0, so the exponent has to be counted in before the value is rounded.
    EXPECT_EQ(readNumber("0." + zeros700 + "1e700"), 0.1);
}

TEST(JsonTextTest, NumbersBeyondTheDoubleRangeReadAsTheNearestFiniteOne) {
    // Less than half the smallest denormal, about 4.9e-324, so 0 is nearer.
    EXPECT_EQ(readNumber("1e-324"), 0.0);
    EXPECT_EQ(readNumber("-1e-400"), 0.0);
    // DBL_MAX is about 1.797e308; a value slightly above it is held there and does not become
    // infinity.
    EXPECT_EQ(readNumber("1.8e308"), DBL_MAX);
    EXPECT_EQ(readNumber("-1.8e308"), -DBL_MAX);
    EXPECT_EQ(readNumber("4.9e-324"), std::numeric_limits<double>::denorm_min());
}

TEST(JsonTextTest, WrittenDoublesReadBackExactly) {
    // Includes values that are easy to misround: 1e23 has no exact double, and
    // 2.2250738585072011e-308 lies just below the smallest normal one.
    const double values[] = {0.1,
                             1.0 / 3.0,
                             DBL_MAX,
                             -DBL_MIN,
                             std::numeric_limits<double>::denorm_min(),
                             -0.0,
                             1e22,
                             1e23,
                             123456.789,
                             2.2250738585072011e-308,
                             9007199254740993.0};
    for (const double value : values) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        ASSERT_TRUE(writer.Double(value));
        const double back = readNumber(buffer.GetString());
        EXPECT_EQ(back, value) << buffer.GetString();
        EXPECT_EQ(std::signbit(back), std::signbit(value)) << buffer.GetString();
    }
}

TEST(JsonTextTest, IntegersKeepTheirKind) {
    rapidjson::Document document;
    std::string why;
    ASSERT_TRUE(engine::parseJsonText(
        "[-9223372036854775808, 18446744073709551615, 18446744073709551616, -0, 7]", document, why))
        << why;
    // The first two are the limits of the 64-bit types and stay exact; one past the unsigned limit
    // turns into a double. -0 without a fraction is an int, so it loses its sign.
    EXPECT_EQ(document[0].GetInt64(), INT64_MIN);
    EXPECT_EQ(document[1].GetUint64(), UINT64_MAX);
    EXPECT_TRUE(document[2].IsDouble());
    EXPECT_EQ(document[2].GetDouble(), 18446744073709551616.0);
    EXPECT_TRUE(document[3].IsInt());
    EXPECT_EQ(document[4].GetInt(), 7);
}

// A text cut inside a multi-byte sequence must be refused without reading past its end (the
// asan preset reports a read outside the string's buffer).
TEST(JsonTextTest, TextsEndingInsideAUtf8SequenceAreRefused) {
    for (const std::string text : {"\"\xE2", "\"\xE2\x82", "\"\xF0\x9F\x98", "[\"\xF0", "{\"\xC3"}) {
        const std::string exact(text.data(), text.size()); // a buffer no larger than the text
        rapidjson::Document document;
        std::string why;
        EXPECT_FALSE(engine::parseJsonText(exact, document, why));
        EXPECT_FALSE(why.empty());
        // A refused text leaves no half-built value behind.
        EXPECT_TRUE(document.IsNull());
    }
}

TEST(JsonTextTest, RefusalsGiveTheOffset) {
    rapidjson::Document document;
    std::string why;
    EXPECT_FALSE(engine::parseJsonText("\xEF\xBB\xBF{\"a\":}", document, why));
    // The offset counts bytes from the start of the text, byte order mark included: 3 for the mark
    // and 5 for {"a": put the stray brace at 8.
    EXPECT_EQ(why, "Invalid value at offset 8");
    // Unlike 1.8e308 above, a number this far out of range is refused. So are a leading zero and
    // text after the end of the value.
    EXPECT_FALSE(engine::parseJsonText("[1e400]", document, why));
    EXPECT_FALSE(engine::parseJsonText("[01]", document, why));
    EXPECT_FALSE(engine::parseJsonText("[1] x", document, why));
}

TEST(JsonTextTest, DeepNestingDoesNotExhaustTheStack) {
    // A parser that calls itself for each bracket would need 200000 nested calls here.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    rapidjson::Document document;
    std::string why;
    EXPECT_TRUE(engine::parseJsonText(deep, document, why)) << why;
}

} // namespace

namespace {

// An escaped lone low surrogate would put bytes that are no UTF-8 into the document; texts kept
// as bytes take it as it is.
TEST(JsonTextTest, LoneSurrogateEscapesAreRefusedWhereTextMustBeUtf8) {
    // A low surrogate alone in a value, one in a key, and a high surrogate followed by something
    // that is no low one.
    for (const char* text : {"[\"\\uDFAA\"]", "{\"\\uDC00\":1}", "[\"\\uD888\\u1234\"]"}) {
        rapidjson::Document document;
        std::string why;
        EXPECT_FALSE(engine::parseJsonText(text, document, why)) << text;
    }
    rapidjson::Document document;
    std::string why;
    EXPECT_TRUE(engine::parseJsonText("[\"\\uDFAA\"]", document, why, engine::JsonEncoding::AnyBytes)) << why;
    // A proper high and low pair forms one character and is accepted under the default encoding.
    EXPECT_TRUE(engine::parseJsonText("[\"\\uD83D\\uDE00\"]", document, why)) << why;
}

} // namespace
