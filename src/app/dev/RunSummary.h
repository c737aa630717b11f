#pragma once
// What a run came to, as the bot and the developer run report it: one line a seed fixes.

#include <string>

class GameManager;

struct RunSummary {
    int score = 0;
    int level = 0;
    int feverModes = 0;
    int draws = 0;
    // Game time from the start of the run to its loss.
    double seconds = 0.0;
    // False when the program stopped before the run was lost.
    bool finished = false;

    // The current run of `game`, played for `seconds` of game time.
    static RunSummary of(const GameManager& game, double seconds, bool finished);

    // One line: "score 57 level 3 fever 1 draws 2 seconds 31.45" (and " unfinished").
    std::string toString() const;
};
