#pragma once
// Printable form of binary data: the standard base64 alphabet with '=' padding. Decoding is
// strict (no whitespace, no missing padding, no stray bits), so every accepted text has exactly
// one byte string behind it and a changed character never decodes to the same bytes.

#include <string>
#include <string_view>

namespace host {

class Base64 {
public:
    static std::string encode(std::string_view bytes);
    // False (and `bytes` untouched) when `text` is not canonical base64.
    [[nodiscard]] static bool decode(std::string_view text, std::string& bytes);
};

} // namespace host
