#pragma once
// What the game has stored in a data folder, read the way a launch reads it, for the kill
// harness: whether every stored file parses (the settings with the top ten and the package
// records in them, the configuration copy, the games service's scores), and the counters and
// records that must never go backwards between two looks.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace reliability {

struct StoredState {
    // One line per problem: an unparsable file, a record that does not decipher, a file moved aside.
    std::vector<std::string> problems;
    // Counter name ("PLAY_COUNT", "character_starter/game_play", ...) to its value.
    std::map<std::string, std::int64_t> counters;

    // Reads `dataDir` (missing files are fine: nothing was stored yet).
    static StoredState read(const std::string& dataDir, const std::string& assetKey);
    // Lines naming every counter that is lower here than in `earlier`.
    std::vector<std::string> backwardsFrom(const StoredState& earlier) const;
};

} // namespace reliability
