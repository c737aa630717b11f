/*
 * Packs three bytes into a 24-bit group and cuts it into four 6-bit indexes, or does the reverse,
 * with the first byte in the highest bits. encode looks indexes up in kAlphabet and decode gets
 * them back through sextet, so those two must stay exact inverses. Nothing is kept between calls.
 */
#include "host/Base64.h"

#include <cstdint>

namespace host {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for '=' as well as for foreign characters, and decode relies on that to refuse padding
// in any unexpected place. 'c' gives 28, for example.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

} // namespace

std::string Base64::encode(std::string_view bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Without the uint8_t casts, a byte of 0x80 or more could be sign-extended and overwrite
        // the bits of its neighbours.
        const std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16 |
                                    static_cast<std::uint8_t>(bytes[i + 1]) << 8 |
                                    static_cast<std::uint8_t>(bytes[i + 2]);
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += kAlphabet[group >> 6 & 63];
        text += kAlphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The one or two bytes left over keep their usual high place, with zeros below: the single
        // byte 0x4D gives indexes 19 and 16, so "TQ==".
        std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (rest == 2) {
            group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        }
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

bool Base64::decode(std::string_view text, std::string& bytes) {
    // Empty text passes this test, skips the loop and decodes to no bytes.
    if (text.size() % 4 != 0) {
        return false;
    }
    std::string decoded;
    decoded.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding may only close the final group: "xx==" or "xxx=".
        const int padding = !last ? 0 : text[i + 3] != '=' ? 0 : text[i + 2] == '=' ? 2 : 1;
        std::uint32_t group = 0;
        for (int k = 0; k < 4 - padding; ++k) {
            const int value = sextet(text[i + k]);
            if (value < 0) {
                return false;
            }
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        // Lines a short group up with a full one: "TQ==" reads 0x4D0, and shifting by 12 gives
        // 0x4D0000. "TR==" would give 0x4D1000, whose low bits are refused below.
        group <<= 6 * padding;
        // The bits under the padding must be zero, or two texts would decode alike.
        if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0)) {
            return false;
        }
        decoded += static_cast<char>(group >> 16 & 0xFF);
        if (padding < 2) {
            decoded += static_cast<char>(group >> 8 & 0xFF);
        }
        if (padding < 1) {
            decoded += static_cast<char>(group & 0xFF);
        }
    }
    bytes = std::move(decoded);
    return true;
}

} // namespace host
