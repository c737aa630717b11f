#pragma once
// What the runs of each skill came to, worked out from the single runs: the share of runs that
// reach each level, where runs end, score percentiles, run length and fever modes; written as
// a terminal table or as CSV (one row per skill and level).

#include "SimOptions.h"
#include "SimWorld.h"

#include <string>
#include <vector>

struct SkillSummary {
    Skill skill;
    int runs = 0;
    int cutOff = 0; // runs still going at the time limit
    int failed = 0; // runs whose world failed (not counted below)
    // Index L - 1: share of runs that reached level L / that ended in level L.
    std::vector<double> reached;
    std::vector<double> endedIn;
    int scoreP10 = 0, scoreP50 = 0, scoreP90 = 0;
    double meanSeconds = 0.0;
    double meanFeverModes = 0.0;
    double meanDraws = 0.0;
    // The level the most runs end in (1-based), and the share that ends there.
    int deadliestLevel = 0;
    double deadliestShare = 0.0;
};

class SimReport {
public:
    // `runs` holds every run of `skill`; `levelCount` is the configuration's number of levels.
    static SkillSummary summarise(const Skill& skill, const std::vector<SimRun>& runs, int levelCount);

    static std::string table(const std::vector<SkillSummary>& skills);
    static std::string csv(const std::vector<SkillSummary>& skills);
};
