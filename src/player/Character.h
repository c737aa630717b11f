#pragma once
// One playable character as the whole game sees it: catalogue data plus the files derived for
// it when the catalogue is read (frame lists and punch sound). A plain value: copies are deep and
// every consumer keeps its own.

#include "engine/math/Vec2.h"

#include <string>
#include <vector>

struct Character {
    std::string packId;                   // the package that lists the character
    std::string charId;                   // unique over all packages; key of the selection and of statistics
    std::string name;                     // display name
    int unlockType = 0;                   // a PackageDB::Field value; 0 (NONE) means free
    int unlockAmount = 0;                 // the statistic's value at or above which the character unlocks
    std::string unlockDesc;               // how the player unlocks it
    std::vector<std::string> idleAnims;   // idle frame images, in frame order
    std::vector<std::string> attackAnims; // attack frame images, in frame order
    std::string punchSound;               // the character's own punch sound, or empty
    engine::Vec2 feverGagePos; // fever gauge offset from the fighter's centre (x mirrored on the right)

    bool operator==(const Character&) const = default;
};
