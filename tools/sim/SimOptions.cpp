/*
 * Turns the simulator's argument list into one SimOptions with every combination of skills to
 * play. `parse` walks the arguments once, hands value lists to `parseValues` and single numbers to
 * `parseNumber`, and builds the skills after the last argument, so flags may come in any order and
 * a repeated flag replaces its earlier value. The first bad argument ends the parse with a message
 * in `error`; `out` may then be half filled.
 */
#include "SimOptions.h"

#include "app/dev/Bot.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// A range may give at most this many values.
constexpr int kMaxRangeValues = 100;

// Succeeds only if the whole text is one number: "12x" fails because `ptr` stops before the end,
// and "+1" or " 1" fail because from_chars takes neither a plus sign nor leading blanks. With an
// unsigned T "-1" fails too, which keeps negative seeds out.
template <class T> bool parseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Keeps empty parts and returns at least one: "" gives one empty part, "1,,2" gives three.
// `parseValues` relies on this, as `parseNumber` refuses the empty part and so the whole list.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(by, start);
        // For the last part `at` is npos, so the count reaches past the end and substr cuts it to
        // what is left.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + 1;
    }
}

// %g rounds to six digits and drops trailing zeros: 0.01f lies slightly below 0.01, yet prints as
// "1 %".
std::string percent(float share) {
    char text[32];
    std::snprintf(text, sizeof text, "%g %%", static_cast<double>(share) * 100.0);
    return text;
}

} // namespace

std::string Skill::label() const {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(reactionTime));
    return "reaction " + std::string(text) + ", miss " + percent(missRate) + ", draw " + percent(drawRate);
}

// The number of ':' parts decides the form: three make a range, one makes a list or single value,
// any other count is refused. After a false return `out` may hold the values read before the bad
// one.
bool SimOptions::parseValues(const std::string& text, float low, float high, std::vector<float>& out) {
    out.clear();
    auto inRange = [&](float v) { return std::isfinite(v) && v >= low && v <= high; };
    const std::vector<std::string> range = split(text, ':');
    if (range.size() == 3) {
        float from = 0.f, to = 0.f, step = 0.f;
        // The step test is written as a negated comparison so that a NaN, which from_chars can
        // read, is refused along with zero and negative steps. It stands before the division,
        // which therefore never divides by zero.
        if (!parseNumber(range[0], from) || !parseNumber(range[1], to) || !parseNumber(range[2], step) ||
            !inRange(from) || !inRange(to) || !(step > 0.f) || to < from ||
            (to - from) / step > kMaxRangeValues) {
            return false;
        }
        // Values are from + i * step, so that no sum of steps drifts past `to`.
        for (int i = 0; from + static_cast<float>(i) * step <= to + step * 1e-3f; ++i) {
            // For 0.1:0.4:0.1 `i` runs from 0 to 3. The loop's slack of a thousandth of a step
            // admits the last value when rounding lifts it just above `to`, and fmin then pulls it
            // back to `to`.
            out.push_back(std::fmin(from + static_cast<float>(i) * step, to));
        }
        return true;
    }
    if (range.size() != 1) {
        return false;
    }
    for (const std::string& part : split(text, ',')) {
        float v = 0.f;
        if (!parseNumber(part, v) || !inRange(v)) {
            return false;
        }
        out.push_back(v);
    }
    return !out.empty();
}

// The defaults are written out by hand here, while the real ones stand in SimOptions and
// Bot::Options; a change there needs a change to this text.
const char* SimOptions::usage() {
    return "usage: tuk-sim [options]\n"
           "Plays runs of the real game rules headless with bots of the given skills and reports how\n"
           "far they get. Each skill value is a number, a list a,b,c or a range from:to:step; every\n"
           "combination is one skill.\n"
           "  --runs N          runs per skill (default 200)\n"
           "  --reaction S      seconds between the bot's presses (default 0.25)\n"
           "  --miss P          chance per press of pressing the losing sign, 0 to 1 (default 0.01)\n"
           "  --draw P          chance per press of a draw, 0 to 1 (default 0.04)\n"
           "  --seed S          run i of every skill plays with seed S + i (default 1)\n"
           "  --jobs N          worker processes (default: one per core)\n"
           "  --max-seconds T   cut a run off after T seconds of game time (default 600)\n"
           "  --config FILE     play with this game configuration (plain JSON) instead of the shipped one\n"
           "  --assets DIR      the assets folder (default: as the game finds it)\n"
           "  --csv FILE        write the results per skill and level as CSV\n"
           "  --svg FILE        write the survival chart (share of runs reaching each level) as SVG\n"
           "  --quiet           no progress bar\n"
           "  --help            show this text\n";
}

bool SimOptions::parse(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
    out = SimOptions();
    // Without skill flags the three lists keep one value each, so the result is a single skill
    // with the bot's own settings.
    const Bot::Options bot;
    std::vector<float> reactions{bot.reactionTime};
    std::vector<float> misses{bot.missRate};
    std::vector<float> draws{bot.drawRate};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        std::string v;
        // Takes the next argument whatever it looks like and moves `i` past it, so the loop does
        // not read it again as a flag.
        auto value = [&]() {
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still makes the call
            // fail.
            out.help = true;
        } else if (flag == "--quiet") {
            out.quiet = true;
        } else if (flag == "--reaction" || flag == "--miss" || flag == "--draw") {
            if (!value()) {
                return false;
            }
            const bool chance = flag != "--reaction";
            std::vector<float>& into = flag == "--reaction" ? reactions : (flag == "--miss" ? misses : draws);
            if (!parseValues(v, 0.f, chance ? 1.f : 60.f, into)) {
                error = flag + " needs " + (chance ? "chances from 0 to 1" : "seconds from 0 to 60") +
                        " as a value, a list a,b,c or a range from:to:step, not '" + v + "'";
                return false;
            }
        } else if (flag == "--runs" || flag == "--jobs") {
            if (!value()) {
                return false;
            }
            int n = 0;
            if (!parseNumber(v, n) || n < (flag == "--runs" ? 1 : 0) || n > 1000000) {
                error = flag + " needs a whole number" + (flag == "--runs" ? " >= 1" : " >= 0") + ", not '" +
                        v + "'";
                return false;
            }
            (flag == "--runs" ? out.runs : out.jobs) = n;
        } else if (flag == "--seed") {
            if (!value()) {
                return false;
            }
            if (!parseNumber(v, out.seed)) {
                error = "--seed needs a whole number >= 0, not '" + v + "'";
                return false;
            }
        } else if (flag == "--max-seconds") {
            if (!value()) {
                return false;
            }
            // The negated form refuses NaN too, for which both comparisons are false.
            if (!parseNumber(v, out.maxSeconds) || !(out.maxSeconds > 0.0 && out.maxSeconds <= 86400.0)) {
                error = "--max-seconds needs seconds from 0 to 86400, not '" + v + "'";
                return false;
            }
        } else if (flag == "--config" || flag == "--assets" || flag == "--csv" || flag == "--svg") {
            if (!value()) {
                return false;
            }
            if (v.empty()) {
                error = flag + " needs a file name";
                return false;
            }
            (flag == "--config"   ? out.configPath
             : flag == "--assets" ? out.assetsDir
             : flag == "--csv"    ? out.csvPath
                                  : out.svgPath) = v;
        } else {
            error = "unknown option '" + flag + "' (see --help)";
            return false;
        }
    }
    for (float reaction : reactions) {
        for (float miss : misses) {
            for (float draw : draws) {
                // One impossible pair refuses the whole command line: misses 0.1,0.6 with draws
                // 0.2,0.5 fail at 0.6 + 0.5.
                if (miss + draw > 1.f) {
                    error = "a miss rate and a draw rate add up to more than 1";
                    return false;
                }
                // Draw rates vary fastest, then miss rates, then reaction times. This order
                // carries through to the jobs, the table rows and the chart's legend.
                out.skills.push_back(Skill{reaction, miss, draw});
            }
        }
    }
    return true;
}
