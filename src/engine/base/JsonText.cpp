#include "engine/base/JsonText.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <cassert>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

namespace engine {
namespace {

// The text as RapidJSON's terminated input: '\0' at the end however far the parser looks ahead.
// The validating reader takes every byte a UTF-8 lead byte announces before it judges them, so a
// sequence cut by the end would otherwise be read past the terminator.
class BoundedStream {
public:
    using Ch = char;

    BoundedStream(const char* begin, const char* end) : m_begin(begin), m_current(begin), m_end(end) {}

    Ch Peek() const { return m_current < m_end ? *m_current : '\0'; }
    Ch Take() { return m_current < m_end ? *m_current++ : '\0'; }
    std::size_t Tell() const { return static_cast<std::size_t>(m_current - m_begin); }

    // Read-only stream: the reader never writes without the in-place flag.
    Ch* PutBegin() {
        assert(false);
        return nullptr;
    }
    void Put(Ch) { assert(false); }
    void Flush() { assert(false); }
    std::size_t PutEnd(Ch*) {
        assert(false);
        return 0;
    }

private:
    const char* m_begin;
    const char* m_current;
    const char* m_end;
};

// The finite double nearest to a number text that from_chars found out of range: zero below the
// smallest subnormal, the largest double above the largest one.
double nearestFinite(std::string_view text) {
    const bool negative = text.front() == '-';
    // Decimal exponent of the first significant digit, before the written exponent.
    long long magnitude = 0;
    bool seenPoint = false;
    bool seenSignificant = false;
    std::size_t i = negative ? 1 : 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            seenPoint = true;
        } else if (seenSignificant) {
            magnitude += seenPoint ? 0 : 1;
        } else if (text[i] != '0') {
            seenSignificant = true;
            magnitude += seenPoint ? 0 : 1;
        } else if (seenPoint) {
            --magnitude;
        }
    }
    long long exponent = 0;
    if (i < text.size()) {
        ++i;
        const bool exponentNegative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            ++i;
        }
        constexpr long long kSaturated = 1'000'000'000;
        for (; i < text.size() && exponent < kSaturated; ++i) {
            exponent = exponent * 10 + (text[i] - '0');
        }
        exponent = exponentNegative ? -exponent : exponent;
    }
    const double value = magnitude + exponent > 0 ? std::numeric_limits<double>::max() : 0.0;
    return negative ? -value : value;
}

// Hands every event to the document and converts numbers from their text itself: RapidJSON's
// conversion reads past its power table for long fractions and its full-precision mode corrupts
// memory on hundreds of leading zeros. from_chars rounds correctly, so every double reads back
// exactly as the writer's shortest form wrote it.
class DocumentFiller {
public:
    DocumentFiller(rapidjson::Document& document, bool utf8) : m_document(document), m_utf8(utf8) {}

    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned u) { return m_document.Uint(u); }
    bool Int64(std::int64_t i) { return m_document.Int64(i); }
    bool Uint64(std::uint64_t u) { return m_document.Uint64(u); }
    bool Double(double d) { return m_document.Double(d); }
    bool String(const char* s, rapidjson::SizeType length, bool copy) {
        return acceptable(s, length) && m_document.String(s, length, copy);
    }
    bool Key(const char* s, rapidjson::SizeType length, bool copy) {
        return acceptable(s, length) && m_document.Key(s, length, copy);
    }
    bool StartObject() { return m_document.StartObject(); }
    bool EndObject(rapidjson::SizeType members) { return m_document.EndObject(members); }
    bool StartArray() { return m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return m_document.EndArray(elements); }

    // The reader has checked the number's grammar already.
    bool RawNumber(const char* s, rapidjson::SizeType length, bool) {
        const std::string_view text(s, length);
        const char* end = s + length;
        if (text.find_first_of(".eE") == std::string_view::npos) {
            if (text.front() == '-') {
                std::int64_t value = 0;
                const auto result = std::from_chars(s, end, value);
                if (result.ec == std::errc() && result.ptr == end) {
                    return m_document.Int64(value);
                }
            } else {
                std::uint64_t value = 0;
                const auto result = std::from_chars(s, end, value);
                if (result.ec == std::errc() && result.ptr == end) {
                    return m_document.Uint64(value);
                }
            }
            // Beyond 64 bits: a double, as the library itself does.
        }
        double value = 0.0;
        const auto result = std::from_chars(s, end, value);
        if (result.ec == std::errc::result_out_of_range) {
            value = nearestFinite(text);
        } else if (result.ec != std::errc() || result.ptr != end) {
            return false;
        }
        return m_document.Double(value);
    }

private:
    // The library lets a lone low surrogate escape ("\\uDC00") through as its three UTF-8 bytes,
    // which are no valid UTF-8: refused when the text must be valid UTF-8.
    bool acceptable(const char* s, rapidjson::SizeType length) const {
        if (!m_utf8) {
            return true;
        }
        for (rapidjson::SizeType i = 0; i + 1 < length; ++i) {
            if (static_cast<unsigned char>(s[i]) == 0xED && static_cast<unsigned char>(s[i + 1]) >= 0xA0) {
                return false;
            }
        }
        return true;
    }

    rapidjson::Document& m_document;
    const bool m_utf8;
};

template <unsigned Flags>
rapidjson::ParseResult parseInto(BoundedStream& stream, rapidjson::Document& document) {
    rapidjson::ParseResult result;
    auto fill = [&](rapidjson::Document& target) {
        rapidjson::Reader reader;
        DocumentFiller filler(target, (Flags & rapidjson::kParseValidateEncodingFlag) != 0);
        result = reader.Parse<Flags | rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(
            stream, filler);
        return !result.IsError();
    };
    document.SetNull();
    document.Populate(fill);
    return result;
}

} // namespace

bool parseJsonText(const std::string& text, rapidjson::Document& document, std::string& why,
                   JsonEncoding encoding) {
    if (text.find('\0') != std::string::npos) {
        why = "it contains a NUL byte";
        return false;
    }
    const std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    BoundedStream stream(text.data() + start, text.data() + text.size());
    const rapidjson::ParseResult result =
        encoding == JsonEncoding::Utf8 ? parseInto<rapidjson::kParseValidateEncodingFlag>(stream, document)
                                       : parseInto<rapidjson::kParseNoFlags>(stream, document);
    if (result.IsError()) {
        document.SetNull();
        why = rapidjson::GetParseError_En(result.Code());
        if (!why.empty() && why.back() == '.') {
            why.pop_back();
        }
        why += " at offset " + std::to_string(result.Offset() + start);
        return false;
    }
    return true;
}

} // namespace engine
