#pragma once
// One line of the local hall of fame: a 1-based place (-1 for none), a score and the player's
// three-letter name. A plain value, copied member by member.

#include <string>

struct RankingRecord {
    int ranking = -1;
    int score = 0;
    std::string name;

    bool operator==(const RankingRecord&) const = default;
};
