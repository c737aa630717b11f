#pragma once
// Text helpers of the framework: number parsing, replacing, splitting UTF-8 text into characters,
// and reading or writing a whole text file through the engine's file utilities (so asset paths
// and the writable directory both work).

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace zanfir {

class ZFStringUtils {
public:
    // Parses the leading number of `text` the way a formatted input stream does (white space
    // skipped first, anything after the number ignored); T{} when nothing parses.
    template <class T> static T toNumber(const std::string& text) {
        std::istringstream in(text);
        T value{};
        if (!(in >> value)) {
            return T{};
        }
        return value;
    }

    // Every occurrence of `from` replaced by `to`, left to right; inserted text is not searched
    // again. An empty `from` leaves the text unchanged.
    static std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);
    static bool isContains(const std::string& text, const std::string& part);
    // Non-empty and only the digits 0 to 9 (no sign).
    static bool isInteger(const std::string& text);
    // The UTF-8 characters of `text`, one piece each, in order.
    static std::vector<std::string> toArray(const std::string& text);

    // The whole file as text; "" when it is missing.
    static std::string readTextFile(const std::string& path);
    // Creates or replaces the file with `text`; relative paths go to the writable directory.
    [[nodiscard]] static bool writeTextFile(const std::string& path, const std::string& text);
    static std::string toString(const std::vector<std::uint8_t>& bytes);
};

} // namespace zanfir
