#pragma once
// Conversion between ZFValue and RapidJSON, and compact JSON text for values the game sends out
// (analytics parameters, records).

#include "framework/ZFValue.h"

#include <rapidjson/document.h>

#include <string>

namespace zanfir {

class ZFJSON {
public:
    using Allocator = rapidjson::Document::AllocatorType;

    // A JSON string holding a copy of `text`.
    static rapidjson::Value value(const std::string& text, Allocator& allocator);
    // Integers, unsigned integers, floats and doubles become numbers, bools booleans, texts
    // strings, lists arrays and maps objects (in the map's order); null and numbers without a
    // JSON form (NaN, infinities) become null.
    static rapidjson::Value value(const ZFValue& value, Allocator& allocator);
    // The value as compact JSON text (no white space).
    static std::string toJSON(const ZFValue& value);
    // Parsed by the engine's shared reader (no nesting depth exhausts the stack, no byte outside
    // the text is read, strings kept as the bytes they are); the caller checks HasParseError().
    static rapidjson::Document parse(const std::string& text);
};

} // namespace zanfir
