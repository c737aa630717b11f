/*
 * Turns framework values into RapidJSON trees and text, and reads text back into documents. The
 * recursive value() overload picks the JSON type from the ZFValue's own type and sends every
 * string and map key through the text overload, while both floating-point types pass through
 * number(). Everything built lives in the caller's allocator, so the tree must not outlive the
 * document that owns it.
 */
#include "framework/ZFJSON.h"

#include "engine/base/JsonText.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zanfir {
namespace {

// The double whose shortest text is the float's shortest text, so 0.1f is written as 0.1 and
// not as 0.10000000149011612.
double widenFloat(float f) {
    // One byte is held back from to_chars, which writes no terminator, so that strtod gets a
    // terminated string.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text - 1, f);
    if (result.ec != std::errc()) {
        return static_cast<double>(f);
    }
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

// The RapidJSON writer refuses NaN and infinities and would stop partway through the text, so they
// are replaced by null here.
rapidjson::Value number(double d) {
    if (!std::isfinite(d)) {
        return rapidjson::Value(rapidjson::kNullType);
    }
    return rapidjson::Value(d);
}

} // namespace

// The explicit length keeps zero bytes inside the text, where a bare C string would end at the
// first one.
rapidjson::Value ZFJSON::value(const std::string& text, Allocator& allocator) {
    return rapidjson::Value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

rapidjson::Value ZFJSON::value(const ZFValue& v, Allocator& allocator) {
    switch (v.getType()) {
    case ZFValue::Type::Integer:
        return rapidjson::Value(static_cast<int64_t>(v.asInteger()));
    case ZFValue::Type::Unsigned:
        return rapidjson::Value(static_cast<uint64_t>(v.asUnsigned()));
    case ZFValue::Type::Float:
        return number(widenFloat(v.asFloat()));
    case ZFValue::Type::Double:
        return number(v.asDouble());
    case ZFValue::Type::Bool:
        return rapidjson::Value(v.asBool());
    case ZFValue::Type::String:
        return value(v.asString(), allocator);
    case ZFValue::Type::Vector: {
        rapidjson::Value array(rapidjson::kArrayType);
        for (const ZFValue& element : v.asVector()) {
            array.PushBack(value(element, allocator), allocator);
        }
        return array;
    }
    case ZFValue::Type::Map: {
        rapidjson::Value object(rapidjson::kObjectType);
        for (const auto& [key, member] : v.asMap()) {
            object.AddMember(value(key, allocator), value(member, allocator), allocator);
        }
        return object;
    }
    case ZFValue::Type::Null:
        break;
    }
    return rapidjson::Value(rapidjson::kNullType);
}

std::string ZFJSON::toJSON(const ZFValue& v) {
    rapidjson::Document document;
    // The document serves only as the allocator's owner and is declared first, so it is destroyed
    // after the value that uses its memory.
    rapidjson::Value converted = value(v, document.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    converted.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

rapidjson::Document ZFJSON::parse(const std::string& text) {
    rapidjson::Document document;
    std::string why;
    if (!engine::parseJsonText(text, document, why, engine::JsonEncoding::AnyBytes)) {
        // The shared reader fills the document through its own handler, which leaves no error
        // in it: an empty parse marks the document as failed for the caller.
        document.Parse("");
    }
    return document;
}

} // namespace zanfir
