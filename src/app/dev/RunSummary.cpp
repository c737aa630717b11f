/*
 * Copies a game's counters into a plain record and prints that record as one line, so a summary
 * keeps its values when the game object moves on.
 */
#include "app/dev/RunSummary.h"

#include "rules/GameManager.h"

#include <cstdio>

std::string RunSummary::toString() const {
    char line[160];
    // A longer text would be cut to 159 characters, not overrun the buffer.
    std::snprintf(line, sizeof line, "score %d level %d fever %d draws %d seconds %.2f%s", score, level,
                  feverModes, draws, seconds, finished ? "" : " unfinished");
    return line;
}

RunSummary RunSummary::of(const GameManager& game, double seconds, bool finished) {
    RunSummary summary;
    summary.score = game.getScore();
    summary.level = game.getLevelInfo().level;
    summary.feverModes = game.getFeverModeCount();
    summary.draws = game.getDrawCount();
    summary.seconds = seconds;
    summary.finished = finished;
    return summary;
}
