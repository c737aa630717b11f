#pragma once
// The replay file format, version 1: UTF-8 JSON lines, one object per line, '\n' after each.
//
//   {"tuk_replay":1,"seed":5,"config":"<md5 hex>","design":[720,1280],"boost":0,"single_run":true,
//    "dev_run":false,"bot_run_seed":5,"clock":1766584800000000,"utc_offset":3600}
//                                                            (bot_run_seed only when a bot played)
//   {"data_file":"settings.json","text":"..."}                the data folder's files at launch
//   {"f":15,"touch":"began","id":1000,"x":360,"y":212.5}     touch: began|moved|ended|cancelled
//   {"f":40,"key":"pressed","code":"left"}                   key: pressed|released
//   {"f":70,"app":"background"}                              app: background|foreground
//   {"f":900,"run_over":{"score":57,"level":3}}
//   {"f":961,"end":{"score":57,"level":3}}
//
// The header comes first, then the data files, and the end line last; "f" is the frame an event reached the
// game on (frames count from 0 at launch) and never goes down. Locations are design points, y up. Key names:
// back, enter, space, left, right, up, down, a, d, s, w, f11.
//
// Reading is a pure function of the text, so a damaged, truncated or foreign file gives one
// line of error and never a crash; it is the function to fuzz.

#include "app/replay/Replay.h"

#include <string>
#include <string_view>

class ReplayFile {
public:
    // Files larger than this are refused before they are read.
    static constexpr std::size_t kMaxFileSize = 64u << 20;

    // Fills `out` from the text of a replay, or returns false with one line in `error`.
    [[nodiscard]] static bool parse(std::string_view text, Replay& out, std::string& error);
    // Reads and parses the file at `path`; errors name the file.
    [[nodiscard]] static bool load(const std::string& path, Replay& out, std::string& error);

    // A name without folders ("settings.json", never "../x" or "a/b"): data files are written
    // into a folder by it.
    static bool isPlainFileName(const std::string& name);

    // The lines of the format, each with its '\n' (the header's with the data files' lines).
    static std::string headerLine(const Replay& replay);
    static std::string entryLine(const ReplayEntry& entry);
    static std::string runLine(const ReplayOutcome& run);
    static std::string endLine(const ReplayOutcome& end);
    // The whole file of `replay`.
    static std::string format(const Replay& replay);
};
