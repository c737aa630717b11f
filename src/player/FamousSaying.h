#pragma once
// A saying for the splash screen: its text (may hold "\n" line breaks) and who said it, shown
// under it.

#include <string>

struct FamousSaying {
    std::string text;
    std::string author;

    bool operator==(const FamousSaying&) const = default;
};
