/*
 * Keeps the sayings in one table built on first use and draws from it by a random index.
 */
#include "player/FunnyHelper.h"

#include "engine/platform/Random.h"

const std::vector<FamousSaying>& FunnyHelper::getFamousSayings() {
    // The first three are the game's own motto; the others go with their authors' names.
    static const std::vector<FamousSaying> sayings = {
        {"Simple is the Best.", "TUK"},
        {"We are professional.", "TUK"},
        {"Like a professional.", "TUK"},
        {"To be, or not to be,\nthat is the question.", "W. Shakespeare"},
        {"Simplicity is\nthe ultimate sophistication.", "L. da Vinci"},
        {"Float like a butterfly,\nsting like a bee.", "M. Ali"},
        {"I think, therefore I am.", "R. Descartes"},
    };
    return sayings;
}

FamousSaying FunnyHelper::getRandomFamousSaying() {
    const std::vector<FamousSaying>& sayings = getFamousSayings();
    // The remainder keeps the index within 0 to 6 for the seven entries; an emptied table would
    // divide by zero here.
    return sayings[engine::Random::getInstance()->next() % sayings.size()];
}
