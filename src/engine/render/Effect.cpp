/*
 * Loads a shader's text and reduces it to the one effect kind its directive comment declares. init
 * reads the source, hands it to parseDrawEffect and accepts the file only if a known kind comes
 * back.
 */
#include "engine/render/Effect.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cctype>

namespace engine {
namespace {
constexpr const char* kDirective = "draw-effect:";

std::string trimmed(const std::string& text, std::size_t from, std::size_t to) {
    while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) {
        ++from;
    }
    while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) {
        --to;
    }
    return text.substr(from, to - from);
}
} // namespace

RefPtr<Effect> Effect::create(const std::string& fragmentShaderFile) {
    return createObject<Effect>(fragmentShaderFile);
}

// The first comment line holding the directive decides, even if its name is unknown; later ones
// are not read. For "// draw-effect: greyscale" the directive is found at 3 and is 12 long, so the
// name is trimmed from position 15 on.
DrawEffect Effect::parseDrawEffect(const std::string& source) {
    std::size_t lineStart = 0;
    while (lineStart < source.size()) {
        std::size_t lineEnd = source.find('\n', lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = source.size();
        }
        const std::string line = trimmed(source, lineStart, lineEnd);
        // Searching backwards from position 0 can match only at the start, so a directive in a
        // comment trailing code is ignored.
        if (line.rfind("//", 0) == 0) {
            const std::size_t at = line.find(kDirective);
            if (at != std::string::npos) {
                const std::string name =
                    trimmed(line, at + std::char_traits<char>::length(kDirective), line.size());
                if (name == "greyscale") {
                    return DrawEffect::Greyscale;
                }
                return DrawEffect::None;
            }
        }
        // For a last line without a newline this steps past the end of the source, which ends the
        // loop.
        lineStart = lineEnd + 1;
    }
    return DrawEffect::None;
}

bool Effect::init(const std::string& fragmentShaderFile) {
    m_file = fragmentShaderFile;
    m_source = FileUtils::getInstance()->getStringFromFile(fragmentShaderFile);
    if (m_source.empty()) {
        Log::warning("effect shader not found or empty: %s", fragmentShaderFile.c_str());
        return false;
    }
    m_drawEffect = parseDrawEffect(m_source);
    if (m_drawEffect == DrawEffect::None) {
        Log::warning("effect shader %s declares no known draw-effect", fragmentShaderFile.c_str());
        return false;
    }
    return true;
}

} // namespace engine
