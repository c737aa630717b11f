#pragma once
// Error messages that quote outside text (a command-line value, a field of a file) must stay one
// line: a control character in the quote would start a new line or move the cursor.

#include <string>

namespace engine {

// Replaces every ASCII control character (and DEL) in `text` with '?'.
inline void replaceControlCharacters(std::string& text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
}

} // namespace engine
