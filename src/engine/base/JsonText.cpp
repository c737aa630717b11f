#include "engine/base/JsonText.h"

#include <rapidjson/error/en.h>

namespace engine {

bool parseJsonText(const std::string& text, rapidjson::Document& document, std::string& why,
                   JsonEncoding encoding) {
    if (text.find('\0') != std::string::npos) {
        why = "it contains a NUL byte";
        return false;
    }
    const std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;
    // Parsed as a terminated text (it holds no NUL): the length-taking form lets a stray half
    // byte-order mark through.
    const char* begin = text.c_str() + start;
    if (encoding == JsonEncoding::Utf8) {
        document.Parse<kFlags | rapidjson::kParseValidateEncodingFlag>(begin);
    } else {
        document.Parse<kFlags>(begin);
    }
    if (document.HasParseError()) {
        why = rapidjson::GetParseError_En(document.GetParseError());
        if (!why.empty() && why.back() == '.') {
            why.pop_back();
        }
        why += " at offset " + std::to_string(document.GetErrorOffset() + start);
        return false;
    }
    return true;
}

} // namespace engine
