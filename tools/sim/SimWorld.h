#pragma once
// One process's game world for the simulator: it plays whole runs of the real game (the
// developer run with a bot, headless, no sound) one after another. Every run starts from a
// fresh world (every singleton of the game and the engine, stored settings in an empty folder,
// the shared generator seeded with the run's seed), so a run's result depends on its skill and
// seed alone, whatever ran before it in the process. Only the engine's caches of decoded
// pictures, skeletons and fonts stay from run to run.
//
// The engine's singletons allow one world per process; the simulator runs one per worker.

#include "SimOptions.h"

#include <cstdint>
#include <string>

struct SimRun {
    int score = 0;
    int level = 0;
    int feverModes = 0;
    int draws = 0;
    double seconds = 0.0;
    // False when the run was cut off at the time limit (or its world failed).
    bool finished = false;
    bool failed = false;
};

class SimWorld {
public:
    // `assetsDir` is the --assets folder or empty (found as the game finds it); `dataFolder` a
    // folder of this process's own for the runs' stored settings.
    SimWorld(std::string configurationText, std::string assetsDir, std::string dataFolder, double maxSeconds);
    ~SimWorld();

    // Plays one run to its end or the time limit.
    SimRun play(const Skill& skill, std::uint64_t seed);
    // The number of levels of the configuration played (0 before the first run).
    int getLevelCount() const { return m_levelCount; }

private:
    std::string m_configurationText;
    std::string m_assetsDir;
    std::string m_dataFolder;
    double m_maxSeconds;
    int m_levelCount = 0;
    std::uint64_t m_runIndex = 0;
};
