#include "app/dev/RunSummary.h"

#include <cstdio>

std::string RunSummary::toString() const {
    char line[160];
    std::snprintf(line, sizeof line, "score %d level %d fever %d draws %d seconds %.2f%s", score, level,
                  feverModes, draws, seconds, finished ? "" : " unfinished");
    return line;
}
