#pragma once
// The showdown between a tapped sign and the sign of the lowest block. A fever sign on either
// side is always the player's win; the same sign is a draw; otherwise paper beats rock, rock
// beats scissors and scissors beat paper, and any other pairing is the player's loss.

#include "rules/TUKType.h"

enum TUKResult : int {
    WIN = 0,
    LOSE = 1,
    DRAW = 2,
};

class TUKRule {
public:
    // The outcome for the player who taps `tap` against a block showing `block`. A block without
    // a sign (-1) is beaten only by a fever tap.
    static TUKResult showdown(TUKType tap, TUKType block);
    // The sign a player taps to beat `block`: PAPER for ROCK, ROCK for SCISSORS, SCISSORS for
    // PAPER, and the fever sign for anything else (which it beats).
    static TUKType getWinningType(TUKType block);
};
