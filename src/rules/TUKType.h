#pragma once
// The sign on a block or of a tap. ROCK_N_ROLL is the fever sign: a showdown in which the tap or
// the block is ROCK_N_ROLL is always won by the player. -1 stands for no sign.

enum TUKType : int {
    TUK_NONE = -1,
    ROCK = 0,
    SCISSORS = 1,
    PAPER = 2,
    ROCK_N_ROLL = 3,
};

// "ROCK", "SCISSORS", "PAPER", "ROCK_N_ROLL", or "invalid" for any other value.
inline const char* toString(TUKType type) {
    switch (type) {
    case ROCK:
        return "ROCK";
    case SCISSORS:
        return "SCISSORS";
    case PAPER:
        return "PAPER";
    case ROCK_N_ROLL:
        return "ROCK_N_ROLL";
    default:
        return "invalid";
    }
}
