/*
 * Draws the survival curves as SVG text, built by appending elements to one string. `svg` fixes
 * the picture's size and two mappings, from level to x and from share to y, then adds the
 * background, titles, grid, curves and legend. SVG paints in document order, so the curves lie on
 * top of the grid because they are appended later.
 */
#include "SurvivalChart.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kWidth = 900.0;
constexpr double kPlotLeft = 70.0;
constexpr double kPlotTop = 70.0;
constexpr double kPlotWidth = 560.0;
constexpr double kPlotHeight = 340.0;
// 70 + 560 + 24 = 654, which leaves 246 units of the width for the legend.
constexpr double kLegendLeft = kPlotLeft + kPlotWidth + 24.0;
constexpr double kLegendRow = 22.0;
constexpr const char* kColours[] = {"#d62f3a", "#2f78d6", "#e0a100", "#2a9d5b",
                                    "#8e44ad", "#e67e22", "#16a3b8", "#6d6d6d"};

// Works character by character, so the '&' of an entity it has just written is not escaped again.
// Quotes pass unchanged, which suits text between tags but not attribute values.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// `extra` goes in as raw attributes and shares the 160-byte buffer with the coordinates, so it
// must be short and well formed. `content` is added outside the buffer and may have any length; it
// is escaped because a subtitle can carry a file path.
std::string text(double x, double y, const std::string& content, const char* extra = "") {
    char head[160];
    std::snprintf(head, sizeof head, "<text x=\"%.1f\" y=\"%.1f\" %s>", x, y, extra);
    return head + escape(content) + "</text>\n";
}

} // namespace

std::string SurvivalChart::svg(const std::vector<SkillSummary>& skills, const std::string& subtitle) {
    // Starts at 1 so that `levels - 1`, an unsigned value, cannot wrap round when there are no
    // skills.
    std::size_t levels = 1;
    for (const SkillSummary& s : skills) {
        levels = std::max(levels, s.reached.size());
    }
    // The plot needs 70 + 340 + 70 = 480. The legend needs 70 + 22 * skills + 20, which takes over
    // from 18 skills on, with 486.
    const double height =
        std::max(kPlotTop + kPlotHeight + 70.0, kPlotTop + kLegendRow * skills.size() + 20.0);
    // Takes a level counted from 1. With 8 levels the columns are 560 / 7 = 80 apart, so level 3
    // lies at 70 + 160 = 230. A single level goes to the middle, where the formula would divide
    // zero by zero.
    auto xOf = [&](std::size_t level) {
        return levels == 1 ? kPlotLeft + kPlotWidth / 2.0
                           : kPlotLeft + kPlotWidth * static_cast<double>(level - 1) /
                                             static_cast<double>(levels - 1);
    };
    // SVG's y grows downwards, hence 1 - share: a share of 1 gives 70, 0.25 gives 325 and 0 gives
    // 410.
    auto yOf = [&](double share) { return kPlotTop + kPlotHeight * (1.0 - share); };

    char buffer[256];
    std::snprintf(
        buffer, sizeof buffer,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
        "font-family=\"sans-serif\" font-size=\"13\">\n",
        kWidth, height, kWidth, height);
    std::string out = buffer;
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    out +=
        text(kPlotLeft, 28.0, "Share of runs that reach each level", "font-size=\"18\" font-weight=\"bold\"");
    out += text(kPlotLeft, 50.0, subtitle, "fill=\"#555555\"");

    // Grid and axes: every 10 %, every level.
    for (int p = 0; p <= 100; p += 10) {
        const double y = yOf(p / 100.0);
        std::snprintf(
            buffer, sizeof buffer,
            "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"1\"/>\n",
            kPlotLeft, y, kPlotLeft + kPlotWidth, y, p == 0 ? "#333333" : "#e3e3e3");
        out += buffer;
        out +=
            text(kPlotLeft - 8.0, y + 4.0, std::to_string(p) + " %", "text-anchor=\"end\" fill=\"#333333\"");
    }
    for (std::size_t l = 1; l <= levels; ++l) {
        const double x = xOf(l);
        std::snprintf(
            buffer, sizeof buffer,
            "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#f0f0f0\" stroke-width=\"1\"/>\n",
            x, kPlotTop, x, kPlotTop + kPlotHeight);
        out += buffer;
        out += text(x, kPlotTop + kPlotHeight + 18.0, std::to_string(l),
                    "text-anchor=\"middle\" fill=\"#333333\"");
    }
    out +=
        text(kPlotLeft + kPlotWidth / 2.0, kPlotTop + kPlotHeight + 42.0, "level", "text-anchor=\"middle\"");

    for (std::size_t i = 0; i < skills.size(); ++i) {
        const SkillSummary& s = skills[i];
        // With eight colours the ninth skill gets the first one again, so from then on a colour no
        // longer names a single skill.
        const char* colour = kColours[i % std::size(kColours)];
        std::string path;
        for (std::size_t l = 0; l < s.reached.size(); ++l) {
            // Gives path data such as "M70.0 70.0 L150.0 155.0". It collects in a string of its
            // own because the length grows with the number of levels.
            std::snprintf(buffer, sizeof buffer, "%s%.1f %.1f", l == 0 ? "M" : " L", xOf(l + 1),
                          yOf(s.reached[l]));
            path += buffer;
        }
        out += "<path fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"2.5\" d=\"" + path +
               "\"/>\n";
        // The dots also keep a one-level chart readable, since a path with a single move command
        // draws no line.
        for (std::size_t l = 0; l < s.reached.size(); ++l) {
            std::snprintf(buffer, sizeof buffer, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3.5\" fill=\"%s\"/>\n",
                          xOf(l + 1), yOf(s.reached[l]), colour);
            out += buffer;
        }
        // Legend rows start 8 below the plot's top and follow the order of the skills: row 0 at
        // 78, row 1 at 100.
        const double y = kPlotTop + 8.0 + kLegendRow * static_cast<double>(i);
        std::snprintf(
            buffer, sizeof buffer,
            "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"3\"/>\n",
            kLegendLeft, y, kLegendLeft + 22.0, y, colour);
        out += buffer;
        char label[64];
        std::snprintf(label, sizeof label, "%g s, miss %g, draw %g",
                      static_cast<double>(s.skill.reactionTime), static_cast<double>(s.skill.missRate),
                      static_cast<double>(s.skill.drawRate));
        out += text(kLegendLeft + 30.0, y + 4.0, label);
    }
    return out + "</svg>\n";
}
