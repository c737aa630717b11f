/*
 * Checks the MD5 code through both of its entrances: zanfir::md5Hex, which gives hex text in one
 * call, and the md5_init, md5_append, md5_finish sequence, which leaves 16 raw bytes.
 * digestOfPieces runs the sequence over a list of strings and hexOf makes text of the bytes, so
 * both results compare with the same expected string.
 */
#include "framework/Md5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string digestOfPieces(const std::vector<std::string>& pieces) {
    md5_state_t state;
    md5_init(&state);
    for (const std::string& piece : pieces) {
        md5_append(&state, reinterpret_cast<const md5_byte_t*>(piece.data()), static_cast<int>(piece.size()));
    }
    md5_byte_t digest[16];
    md5_finish(&state, digest);
    // The length is given because a digest may hold zero bytes, which would end a C string early.
    return std::string(reinterpret_cast<const char*>(digest), 16);
}

std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // Unsigned, or a byte from 0x80 up could give a negative index; 0xd4 becomes "d4".
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

} // namespace

// The test suite of RFC 1321.
TEST(Md5Test, MatchesTheReferenceSuite) {
    const std::pair<std::string, std::string> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [message, digest] : suite) {
        EXPECT_EQ(zanfir::md5Hex(message), digest) << '"' << message << '"';
        EXPECT_EQ(hexOf(digestOfPieces({message})), digest) << '"' << message << '"';
    }
}

TEST(Md5Test, PiecesDigestLikeTheirConcatenation) {
    // Second, first, third: how a three-part digest of ("b", "a", "c") is fed.
    EXPECT_EQ(hexOf(digestOfPieces({"a", "b", "c"})), "900150983cd24fb0d6963f7d28e17f72");
    // MD5 works in 64-byte blocks: the cuts fall one byte short of a block, then, after an empty
    // piece, exactly on the second block's end at 128.
    const std::string longText(1000, 'x');
    EXPECT_EQ(
        hexOf(digestOfPieces({longText.substr(0, 63), "", longText.substr(63, 65), longText.substr(128)})),
        zanfir::md5Hex(longText));
}
