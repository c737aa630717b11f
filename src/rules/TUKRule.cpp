/*
 * Decides rock-paper-scissors rounds without keeping any state; fever is tested before equality,
 * so two fever signs give WIN, not DRAW, and tapping getWinningType(x) against x is a WIN for
 * every x.
 */
#include "rules/TUKRule.h"

TUKResult TUKRule::showdown(TUKType tap, TUKType block) {
    if (tap == ROCK_N_ROLL || block == ROCK_N_ROLL) {
        return WIN;
    }
    if (tap == block) {
        return DRAW;
    }
    if ((block == ROCK && tap == PAPER) || (block == SCISSORS && tap == ROCK) ||
        (block == PAPER && tap == SCISSORS)) {
        return WIN;
    }
    return LOSE;
}

TUKType TUKRule::getWinningType(TUKType block) {
    switch (block) {
    case ROCK:
        return PAPER;
    case SCISSORS:
        return ROCK;
    case PAPER:
        return SCISSORS;
    default:
        return ROCK_N_ROLL;
    }
}
