#pragma once
// The alphabet of a ranking name: the 36 one-character texts "A" to "Z" then "0" to "9". A name
// is three of them. Turning the stored last name back into three positions is done here, so a
// stored text of any length or content (other letters, multi-byte characters) can never index
// outside the alphabet: a missing or foreign character starts at "A".

#include <array>
#include <string>

class NameAlphabet {
public:
    static constexpr int kSize = 36;
    static constexpr int kNameLength = 3;

    // The character at `index`, wrapping at both ends (-1 gives "9", 36 gives "A").
    static std::string letterAt(int index);
    // `index` brought into 0..kSize-1 the same way.
    static int wrap(int index);
    // The position of a one-character text, or -1 when it is not in the alphabet.
    static int indexOf(const std::string& letter);
    // True for exactly kNameLength characters of the alphabet ("K7O"), what the name entry makes.
    static bool isName(const std::string& name);
    // The starting positions of the three name columns for a stored name.
    static std::array<int, kNameLength> startingIndices(const std::string& storedName);
};
