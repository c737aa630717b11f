#pragma once
// Hands out the sayings the splash screen shows on quick relaunches instead of the logo.
// Every saying fits the splash lettering (game_over.ttf at 140 points, lines of 0.9 x the
// window width) without a word broken across lines.

#include "player/FamousSaying.h"

#include <vector>

class FunnyHelper {
public:
    // The table, in order.
    static const std::vector<FamousSaying>& getFamousSayings();
    // A copy of a uniformly chosen entry, drawn from the game's shared random generator.
    static FamousSaying getRandomFamousSaying();
};
