#include "rules/TUKRule.h"

#include <gtest/gtest.h>

namespace {

struct Pair {
    TUKType tap;
    TUKType block;
    TUKResult result;
};

// Every pair of the four signs, the tap first.
const Pair kAllPairs[] = {
    {ROCK, ROCK, DRAW},
    {ROCK, SCISSORS, WIN},
    {ROCK, PAPER, LOSE},
    {ROCK, ROCK_N_ROLL, WIN},
    {SCISSORS, ROCK, LOSE},
    {SCISSORS, SCISSORS, DRAW},
    {SCISSORS, PAPER, WIN},
    {SCISSORS, ROCK_N_ROLL, WIN},
    {PAPER, ROCK, WIN},
    {PAPER, SCISSORS, LOSE},
    {PAPER, PAPER, DRAW},
    {PAPER, ROCK_N_ROLL, WIN},
    {ROCK_N_ROLL, ROCK, WIN},
    {ROCK_N_ROLL, SCISSORS, WIN},
    {ROCK_N_ROLL, PAPER, WIN},
    // The fever rule is tested before equality: fever against fever is no draw.
    {ROCK_N_ROLL, ROCK_N_ROLL, WIN},
};

TEST(ShowdownTest, JudgesEveryPairOfSigns) {
    for (const Pair& pair : kAllPairs) {
        EXPECT_EQ(TUKRule::showdown(pair.tap, pair.block), pair.result)
            << "tap " << pair.tap << " against block " << pair.block;
    }
}

TEST(ShowdownTest, TheWinningSignBeatsEveryBlock) {
    // A block without a sign (-1) loses only to the fever tap.
    const TUKType blocks[] = {ROCK, SCISSORS, PAPER, ROCK_N_ROLL, TUK_NONE};
    for (TUKType block : blocks) {
        EXPECT_EQ(TUKRule::showdown(TUKRule::getWinningType(block), block), WIN) << "block " << block;
    }
    EXPECT_EQ(TUKRule::getWinningType(ROCK), PAPER);
    EXPECT_EQ(TUKRule::getWinningType(SCISSORS), ROCK);
    EXPECT_EQ(TUKRule::getWinningType(PAPER), SCISSORS);
}

} // namespace
