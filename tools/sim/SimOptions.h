#pragma once
// The command line of `tuk-sim`, the balance simulator: how many runs per skill, the skills
// (every combination of the reaction times, miss rates and draw rates given, each a value, a
// list "a,b,c" or a range "from:to:step"), the configuration, the worker count and the outputs.

#include <cstdint>
#include <string>
#include <vector>

// A bot's skill (the bot's own defaults when not given).
struct Skill {
    float reactionTime = 0.f;
    float missRate = 0.f;
    float drawRate = 0.f;

    // "reaction 0.25 s, miss 1 %, draw 4 %"
    std::string label() const;
};

struct SimOptions {
    int runs = 200;            // per skill
    std::uint64_t seed = 1;    // run i of every skill plays with seed + i
    int jobs = 0;              // worker processes; 0: one per core
    double maxSeconds = 600.0; // a run still going after this much game time is cut off
    std::string configPath;    // empty: the shipped configuration
    std::string assetsDir;     // empty: found as the game finds it
    std::string csvPath;
    std::string svgPath;
    bool quiet = false; // no progress bar
    bool help = false;
    std::vector<Skill> skills;

    // Fills `out` or returns false with one line in `error`.
    [[nodiscard]] static bool parse(const std::vector<std::string>& args, SimOptions& out,
                                    std::string& error);
    // The values of "0.2", "0.1,0.2,0.4" or "0.1:0.4:0.1" (inclusive), each within [low, high].
    [[nodiscard]] static bool parseValues(const std::string& text, float low, float high,
                                          std::vector<float>& out);
    static const char* usage();
};
