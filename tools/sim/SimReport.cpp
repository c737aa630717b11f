/*
 * Condenses the single runs of a skill into a SkillSummary and prints summaries as a terminal
 * table or CSV. `summarise` first sums over the runs, then divides by the number of runs that did
 * not fail; the two writers only format what it left. Level arrays are indexed from 0 for level 1,
 * and the writers add the 1 back.
 */
#include "SimReport.h"

#include <algorithm>
#include <cstdio>

namespace {

// Expects ascending scores. With 200 scores and p = 0.1 the rank is 0.1 * 199 + 0.5 = 20.4, cut to
// index 20, the 21st lowest score.
int percentile(const std::vector<int>& sorted, double p) {
    if (sorted.empty()) {
        return 0;
    }
    // Nearest rank.
    const auto rank = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(rank, sorted.size() - 1)];
}

// `pattern` must hold exactly one conversion for a double.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

SkillSummary SimReport::summarise(const Skill& skill, const std::vector<SimRun>& runs, int levelCount) {
    SkillSummary s;
    s.skill = skill;
    int top = levelCount;
    // A run may report a level above `levelCount`, so the arrays grow to the highest level seen;
    // with no levels at all they still get one entry.
    for (const SimRun& run : runs) {
        top = std::max(top, run.level);
    }
    s.reached.assign(static_cast<std::size_t>(std::max(top, 1)), 0.0);
    s.endedIn = s.reached;
    std::vector<int> scores;
    for (const SimRun& run : runs) {
        if (run.failed) {
            ++s.failed;
            continue;
        }
        ++s.runs;
        s.cutOff += run.finished ? 0 : 1;
        scores.push_back(run.score);
        s.meanSeconds += run.seconds;
        s.meanFeverModes += run.feverModes;
        s.meanDraws += run.draws;
        const int level = std::clamp(run.level, 1, static_cast<int>(s.reached.size()));
        // A run counts for each level up to its last one, so `reached` never rises from one level
        // to the next.
        for (int l = 0; l < level; ++l) {
            s.reached[static_cast<std::size_t>(l)] += 1.0;
        }
        // Cut-off runs did not end in a level, so they add to `reached` but not to `endedIn`. Four
        // runs at levels 1, 2, 2 and 3, the last one cut off, give reached 1, 0.75, 0.25 and
        // endedIn 0.25, 0.5, 0.
        if (run.finished) {
            s.endedIn[static_cast<std::size_t>(level - 1)] += 1.0;
        }
    }
    // Without a usable run the shares and scores stay zero, and the divisions by `n` below are
    // avoided.
    if (s.runs == 0) {
        return s;
    }
    const double n = s.runs;
    for (std::size_t l = 0; l < s.reached.size(); ++l) {
        s.reached[l] /= n;
        s.endedIn[l] /= n;
        // The strict comparison gives a tie to the lower level. If no run finished,
        // `deadliestLevel` stays 0.
        if (s.endedIn[l] > s.deadliestShare) {
            s.deadliestShare = s.endedIn[l];
            s.deadliestLevel = static_cast<int>(l) + 1;
        }
    }
    std::sort(scores.begin(), scores.end());
    s.scoreP10 = percentile(scores, 0.1);
    s.scoreP50 = percentile(scores, 0.5);
    s.scoreP90 = percentile(scores, 0.9);
    s.meanSeconds /= n;
    s.meanFeverModes /= n;
    s.meanDraws /= n;
    return s;
}

std::string SimReport::table(const std::vector<SkillSummary>& skills) {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "%-8s %-6s %-6s %6s  %15s  %8s %6s %6s  %s\n", "reaction", "miss",
                  "draw", "runs", "score p10/50/90", "seconds", "fever", "draws", "ends most in");
    out += line;
    for (const SkillSummary& s : skills) {
        // The score field is 4 + 1 + 4 + 1 + 5 = 15 characters wide to match %15s in the heading.
        // The temporary string behind c_str() lives until the snprintf call is over.
        std::snprintf(
            line, sizeof line, "%-8g %-6g %-6g %6d  %4d/%4d/%5d  %8.1f %6.2f %6.2f  level %d (%.0f %%)%s\n",
            static_cast<double>(s.skill.reactionTime), static_cast<double>(s.skill.missRate),
            static_cast<double>(s.skill.drawRate), s.runs, s.scoreP10, s.scoreP50, s.scoreP90, s.meanSeconds,
            s.meanFeverModes, s.meanDraws, s.deadliestLevel, s.deadliestShare * 100.0,
            s.cutOff > 0 ? (", " + std::to_string(s.cutOff) + " cut off at the time limit").c_str() : "");
        out += line;
    }
    // Survival: the share of runs reaching each level.
    std::size_t levels = 0;
    // Skills can differ in their number of levels, so the widest one sets the columns.
    for (const SkillSummary& s : skills) {
        levels = std::max(levels, s.reached.size());
    }
    out += "\nshare of runs reaching level\n" + std::string("reaction miss   draw  ");
    for (std::size_t l = 1; l <= levels; ++l) {
        std::snprintf(line, sizeof line, " %5zu", l);
        out += line;
    }
    out += "\n";
    for (const SkillSummary& s : skills) {
        std::snprintf(line, sizeof line, "%-8g %-6g %-6g", static_cast<double>(s.skill.reactionTime),
                      static_cast<double>(s.skill.missRate), static_cast<double>(s.skill.drawRate));
        out += line;
        for (std::size_t l = 0; l < levels; ++l) {
            // Each cell is six characters wide, like the " %5zu" headings. A dash marks a level
            // that this skill's array does not have, as opposed to 0 %.
            out += l < s.reached.size() ? format(" %4.0f%%", s.reached[l] * 100.0) : "     -";
        }
        out += "\n";
    }
    return out;
}

std::string SimReport::csv(const std::vector<SkillSummary>& skills) {
    std::string out = "reaction_s,miss_rate,draw_rate,runs,cut_off,level,reached_share,ended_in_share,"
                      "score_p10,score_p50,score_p90,mean_seconds,mean_fever_modes,mean_draws\n";
    char line[320];
    for (const SkillSummary& s : skills) {
        // The skill's own figures repeat on each of its level rows, so a row can be read without
        // its neighbours. Adding them up over rows would count them once per level.
        for (std::size_t l = 0; l < s.reached.size(); ++l) {
            std::snprintf(line, sizeof line, "%g,%g,%g,%d,%d,%zu,%.4f,%.4f,%d,%d,%d,%.2f,%.3f,%.3f\n",
                          static_cast<double>(s.skill.reactionTime), static_cast<double>(s.skill.missRate),
                          static_cast<double>(s.skill.drawRate), s.runs, s.cutOff, l + 1, s.reached[l],
                          s.endedIn[l], s.scoreP10, s.scoreP50, s.scoreP90, s.meanSeconds, s.meanFeverModes,
                          s.meanDraws);
            out += line;
        }
    }
    return out;
}
