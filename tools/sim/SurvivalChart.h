#pragma once
// The simulator's chart: for every skill, the share of its runs that reach each level (a
// survival curve over the levels), as a self-contained SVG picture.

#include "SimReport.h"

#include <string>
#include <vector>

class SurvivalChart {
public:
    // `subtitle` says what was simulated (runs, configuration).
    static std::string svg(const std::vector<SkillSummary>& skills, const std::string& subtitle);
};
