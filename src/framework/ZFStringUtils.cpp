/*
 * Small text helpers for searching, splitting into UTF-8 characters and converting bytes, plus
 * whole-file reads and writes passed to the engine's file utilities.
 */
#include "framework/ZFStringUtils.h"

#include "engine/platform/FileUtils.h"

namespace zanfir {

std::string ZFStringUtils::replaceAll(const std::string& text, const std::string& from,
                                      const std::string& to) {
    // An empty pattern matches everywhere and would never let the search advance.
    if (from.empty()) {
        return text;
    }
    std::string result = text;
    std::size_t at = result.find(from);
    while (at != std::string::npos) {
        result.replace(at, from.size(), to);
        // Continues behind the inserted text, so replacing "a" with "aa" turns "ba" into "baa" and
        // ends instead of matching its own output.
        at = result.find(from, at + to.size());
    }
    return result;
}

bool ZFStringUtils::isContains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Accepts digits only: "-5" and "+5" fail, and the length is not limited, so a passing text may
// still overflow an int.
bool ZFStringUtils::isInteger(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::vector<std::string> ZFStringUtils::toArray(const std::string& text) {
    std::vector<std::string> pieces;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool continuation = byte >= 0x80 && byte <= 0xBF;
        // Continuation bytes join the piece before them, so C3 A9 stays one character. A leading
        // one opens a piece, since back() needs one.
        if (!continuation || pieces.empty()) {
            pieces.emplace_back();
        }
        pieces.back().push_back(c);
    }
    return pieces;
}

std::string ZFStringUtils::readTextFile(const std::string& path) {
    return engine::FileUtils::getInstance()->getStringFromFile(path);
}

bool ZFStringUtils::writeTextFile(const std::string& path, const std::string& text) {
    return engine::FileUtils::getInstance()->writeStringToFile(text, path);
}

std::string ZFStringUtils::toString(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

} // namespace zanfir
