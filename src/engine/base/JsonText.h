#pragma once
// Reads a JSON text into a RapidJSON document the same safe way everywhere: iteratively (a
// deeply nested text cannot exhaust the stack), with UTF-8 validation unless asked not to, a leading
// byte-order mark skipped, a raw NUL refused (the parser would otherwise take it for the end of the
// text), never a byte read outside the text, and numbers converted with correct rounding (a double
// reads back exactly as written; one beyond the double range reads as the nearest finite value, a
// too-long integer as a double).

#include <rapidjson/document.h>

#include <string>

namespace engine {

enum class JsonEncoding {
    Utf8,     // refuse text that is not valid UTF-8
    AnyBytes, // keep strings as the bytes they are (stored settings hold any bytes)
};

// False with a one-line reason in `why` when the text is not one valid JSON value.
[[nodiscard]] bool parseJsonText(const std::string& text, rapidjson::Document& document, std::string& why,
                                 JsonEncoding encoding = JsonEncoding::Utf8);

} // namespace engine
