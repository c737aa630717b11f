/*
 * Checks Base64 both ways on known pairs, and that text in any other form is refused without
 * touching the output.
 */
#include "host/Base64.h"

#include <gtest/gtest.h>

using host::Base64;

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    // The last pair states its length because its first byte is zero; its text covers both "/" and
    // "+".
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Base64::encode(bytes), text);
        std::string decoded = "untouched";
        ASSERT_TRUE(Base64::decode(text, decoded)) << text;
        EXPECT_EQ(decoded, bytes) << text;
    }
}

TEST(Base64Test, RejectsAnythingButCanonicalText) {
    // "Zh==" and "Zm9=" are padded correctly but leave non-zero bits after the last whole byte.
    for (const char* text : {"Zg", "Zg=", "Z===", "=Zg=", "Zg==Zg==", "Zm9v\n", " Zm9v", "Zm-v", "Zm_v",
                             "Zh==", "Zm9=", "Zm8=Zm9v"}) {
        std::string decoded = "untouched";
        EXPECT_FALSE(Base64::decode(text, decoded)) << text;
        EXPECT_EQ(decoded, "untouched") << text;
    }
}
