/*
 * Converts between letters and positions by searching or indexing one 36-character string, with
 * wrap() keeping positions in range.
 */
#include "player/NameAlphabet.h"

#include "framework/ZFStringUtils.h"

#include <string_view>
#include <vector>

namespace {
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Stops the build if the string and kSize part ways, since wrap() would then give wrong positions.
static_assert(kLetters.size() == NameAlphabet::kSize);
} // namespace

int NameAlphabet::wrap(int index) {
    // The remainder takes the sign of the index: -37 gives -1, which becomes 35.
    const int r = index % kSize;
    return r < 0 ? r + kSize : r;
}

std::string NameAlphabet::letterAt(int index) {
    return std::string(1, kLetters[static_cast<std::size_t>(wrap(index))]);
}

int NameAlphabet::indexOf(const std::string& letter) {
    // Counts bytes, so a multi-byte character is refused here.
    if (letter.size() != 1) {
        return -1;
    }
    const std::size_t at = kLetters.find(letter[0]);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool NameAlphabet::isName(const std::string& name) {
    return name.size() == static_cast<std::size_t>(kNameLength) &&
           name.find_first_not_of(kLetters) == std::string::npos;
}

// A stored "k7" gives {0, 33, 0}: lowercase k is foreign, 7 is at 26 + 7, and the third is
// missing.
std::array<int, NameAlphabet::kNameLength> NameAlphabet::startingIndices(const std::string& storedName) {
    const std::vector<std::string> characters = zanfir::ZFStringUtils::toArray(storedName);
    std::array<int, kNameLength> indices{};
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const int index = i < characters.size() ? indexOf(characters[i]) : -1;
        indices[i] = index < 0 ? 0 : index;
    }
    return indices;
}
