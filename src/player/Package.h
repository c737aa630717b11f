#pragma once
// A group of characters the shop presents together and whose unlock progress is kept in one
// record (PackageDB). A plain value: copies are deep.

#include "player/Character.h"

#include <string>
#include <vector>

struct Package {
    std::string packId;                // key of the package's stored progress record
    std::string name;                  // display name
    std::vector<Character> characters; // in catalogue order, derived fields filled in

    bool operator==(const Package&) const = default;
};
