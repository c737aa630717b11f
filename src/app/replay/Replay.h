#pragma once
// What a replay file holds: what the session was started with (the random seed, the digest of
// the game configuration, the design area, the boost gift, one run or several, the game or the
// developer run, a bot's run seed), every input event
// and every trip to the background with the number of the frame it reached the game on, the
// outcome of every run that ended, and where the recording stopped.

#include "engine/input/InputEvent.h"
#include "engine/math/Size.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ReplayEntry {
    enum class Kind { Input, Background, Foreground };

    std::uint64_t frame = 0;
    Kind kind = Kind::Input;
    engine::InputEvent input; // Input only

    bool operator==(const ReplayEntry&) const = default;
};

// The state of play at one frame: where a run ended, or where the recording stopped.
struct ReplayOutcome {
    std::uint64_t frame = 0;
    int score = 0;
    int level = 0;

    bool operator==(const ReplayOutcome&) const = default;
};

struct Replay {
    static constexpr int kVersion = 1;

    std::uint64_t seed = 0;
    // md5 of the plain game configuration text the run was played with.
    std::string configurationDigest;
    engine::Size design{720.f, 1280.f};
    int boost = 0;
    // The program ended with the first run (else a tap after a run played again).
    bool singleRun = true;
    // The developer run (--dev-run) instead of the game from its splash screen.
    bool devRun = false;
    // A bot played: the shared generator was set to this seed as each of its runs started.
    std::optional<std::uint64_t> botRunSeed;
    // The wall clock at launch (microseconds since the epoch) and the local time zone's offset
    // from UTC: the session's clock runs on game time from there (ReplayClock).
    std::int64_t clockStart = 0;
    int utcOffset = 0;
    // The data folder's files at launch (name, content): the stored settings and records the
    // session started from.
    std::vector<std::pair<std::string, std::string>> dataFiles;
    std::vector<ReplayEntry> entries;
    std::vector<ReplayOutcome> runs;
    ReplayOutcome end;
};
