/*
 * Turns the program's arguments into a LaunchOptions or a message saying which one is wrong. parse
 * wraps parseArgs, which walks the list once from left to right, takes values with the small
 * helpers above it, and stops at the first error. Rules that span several options wait until the
 * walk is over, so the order in which options are typed does not matter to them. A repeated option
 * overwrites its earlier value. After a failure the result may be half filled, so callers should
 * use it on success alone.
 */
#include "app/LaunchOptions.h"

#include "engine/base/OneLine.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

// The whole text has to be a number: for "12x" from_chars stops at the x, ptr differs from end and
// the result is false, though value already holds 12. A leading space or plus sign is refused as
// well, and so is a minus sign for an unsigned T. A number too big for T fails through ec and
// leaves value as it was.
template <class T> bool parseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first lower-case x: "720x1280" gives w = 720 and h = 1280, while "720x1280x2"
// fails because "1280x2" is no number. Both limits are inclusive, from 90x160 up to 16384 a side.
// w and h may have been written even when the answer is false.
bool parseWindowSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w >= 90 && h >= 160 &&
           w <= 16384 && h <= 16384;
}

namespace fs = std::filesystem;

// Checked before anything runs, so a bad path fails at once and not after the whole run.
bool checkAssetsDir(const std::string& dir, std::string& error) {
    // With an error_code is_directory does not throw: a path that cannot be looked up counts as no
    // folder and ends in the same message.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "--assets needs an existing folder, not '" + dir + "'";
        return false;
    }
    return true;
}

// Tests the path without creating the file, so nothing is left behind when a later check fails.
bool checkScreenshotPath(const std::string& path, std::string& error) {
    std::error_code ec;
    const fs::path file(path);
    // A bare "shot.png" has no parent path, and an empty path is not a directory, so the current
    // folder stands in for it.
    const fs::path parent = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // The target may not be a folder itself, and its parent has to be an existing folder that can
    // be written to. A file that is already there must be writable too, since it would be
    // overwritten; for a new one the folder's permission is enough.
    const bool ok = !fs::is_directory(file, ec) && fs::is_directory(parent, ec) &&
                    ::access(parent.c_str(), W_OK) == 0 &&
                    (!fs::exists(file, ec) || ::access(file.c_str(), W_OK) == 0);
    if (!ok) {
        error = "--screenshot cannot write '" + path + "'";
    }
    return ok;
}

// A replay brings its own seed, boost and input; a recording is of a run.
bool checkReplayOptions(const std::vector<std::string>& args, const LaunchOptions& out, std::string& error) {
    // Searches the typed arguments because the parsed fields cannot tell a default from a given
    // value: botMiss is 0.01 both when left out and when typed as 0.01.
    auto given = [&](const char* flag) {
        for (const std::string& arg : args) {
            if (arg == flag) {
                return true;
            }
        }
        return false;
    };
    if (!out.recordPath.empty() && !out.replayPath.empty()) {
        error = "--record and --replay cannot go together";
        return false;
    }
    if (!out.replayPath.empty()) {
        // The first match in this list is the one reported, whatever the typed order. Even
        // "--boost 0" is refused here, though it changes nothing in the result.
        for (const char* flag : {"--bot", "--seed", "--boost", "--dev-scene", "--dev-run", "--bot-reaction",
                                 "--bot-miss", "--bot-draw"}) {
            if (given(flag)) {
                error = std::string(flag) + " cannot go with --replay (the replay brings its own)";
                return false;
            }
        }
    }
    if (!out.recordPath.empty() && out.devScene) {
        error = "--record records a run, not the developer test scene";
        return false;
    }
    return true;
}

} // namespace

// One string constant, joined from the adjacent literals. The defaults quoted in it repeat the
// initial values in LaunchOptions (0.25, 0.01, 0.04) and have to be changed along with them. It
// contains a bare percent sign, so print it as plain text and not as a printf format.
const char* LaunchOptions::usage() {
    return "usage: tuk [options]\n"
           "  --headless             run without a window or sound device\n"
           "  --frames N             stop after N frames\n"
           "  --seed S               seed of the random generator (a run with the same seed and input "
           "repeats)\n"
           "  --bot                  let the bot play (with --headless: one run, then print its summary)\n"
           "  --bot-reaction S       seconds between the bot's presses (default 0.25)\n"
           "  --bot-miss P           the bot's chance per press of a losing sign, 0 to 1 (default 0.01)\n"
           "  --bot-draw P           the bot's chance per press of a draw, 0 to 1 (default 0.04)\n"
           "  --dev-run              open the developer run instead of the game: a run at once, again "
           "after each loss\n"
           "  --boost N              the developer run starts with a boost gift of N points (implies "
           "--dev-run)\n"
           "  --dev-scene            open the developer test scene instead of the game\n"
           "  --screenshot FILE      write a PNG of the frame given by --screenshot-frame (default: the "
           "last)\n"
           "  --screenshot-frame N   the frame to capture\n"
           "  --data-dir DIR         where settings and records are stored (default: $XDG_DATA_HOME/tuk)\n"
           "  --assets DIR           the assets folder (default: the one the game was built with)\n"
           "  --window WxH           window size in pixels (default: as when last closed, else 85 % of the\n"
           "                         screen height, 9:16)\n"
           "  --fullscreen           start in fullscreen (F11 toggles)\n"
           "  --fps                  log frames shown and game steps per second, once a second (window)\n"
           "  --ads MODE             desktop ads: normal, no-fill (loads fail) or unavailable (shows fail)\n"
           "  --sign-in ok|fail      whether the desktop games service lets the player sign in (default ok)\n"
           "  --startup-log          print the steady-clock microseconds at which the splash's and the\n"
           "                         title's first frames are presented (headless: drawn), then end\n"
           "  --record FILE          write a replay of the session to FILE (see docs/replays.md)\n"
           "  --replay FILE          play FILE back (with --headless: as fast as possible) and check\n"
           "                         that it comes to the recorded result (exit 1 when not)\n"
           "  --help                 show this text\n"
           "\n"
           "controls (in a window):\n"
           "  mouse, touch           press a sign button\n"
           "  Left or A              rock (in fever mode: the left fever button)\n"
           "  Down or S              paper\n"
           "  Right or D             scissors (in fever mode: the right fever button)\n"
           "  Space or Enter         START on the title and once a run is over\n"
           "  Escape or Backspace    back: pauses and resumes a run, asks the exit riddle on the title\n"
           "  F11                    fullscreen on and off\n"
           "  gamepad                d-pad left/down/right or X/A/Y as Left/Down/Right; Start is Enter;\n"
           "                         B or Back is back\n";
}

bool LaunchOptions::parse(const std::vector<std::string>& args, LaunchOptions& out, std::string& error) {
    if (parseArgs(args, out, error)) {
        return true;
    }
    engine::replaceControlCharacters(error); // the message quotes what was given
    return false;
}

// Does the work of parse, but may leave control characters from the arguments in error. --help
// does not end the walk: a wrong option after it still makes the call fail.
bool LaunchOptions::parseArgs(const std::vector<std::string>& args, LaunchOptions& out, std::string& error) {
    // Starts from the defaults, so nothing from an earlier use of out survives.
    out = LaunchOptions();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the argument after the flag and moves i onto it, so the loop's own ++i then steps
        // past it. The next argument is taken whatever it looks like: "--frames --bot" hands
        // "--bot" to the number check, which refuses it. flag stays bound to the option's own
        // text, so messages written after the move still name the right option.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--headless") {
            out.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            out.help = true;
        } else if (flag == "--bot") {
            out.bot = true;
        } else if (flag == "--dev-scene") {
            out.devScene = true;
        } else if (flag == "--dev-run") {
            out.devRun = true;
        } else if (flag == "--bot-reaction" || flag == "--bot-miss" || flag == "--bot-draw") {
            if (!value(v)) {
                return false;
            }
            // The three bot numbers share one check; the reaction time differs in its upper limit
            // of 60 and its wording.
            const bool isChance = flag != "--bot-reaction";
            const float limit = isChance ? 1.f : 60.f;
            float number = 0.f;
            // Written as a negated range test because from_chars also reads "nan": both
            // comparisons are false for it, so it is refused, where a test for number < 0 or
            // number > limit would let it in.
            if (!parseNumber(v, number) || !(number >= 0.f && number <= limit)) {
                error = flag + (isChance ? " needs a chance from 0 to 1" : " needs seconds from 0 to 60") +
                        ", not '" + v + "'";
                return false;
            }
            if (flag == "--bot-reaction") {
                out.botReaction = number;
            } else if (flag == "--bot-miss") {
                out.botMiss = number;
            } else {
                out.botDraw = number;
            }
        } else if (flag == "--boost") {
            if (!value(v)) {
                return false;
            }
            // A negative number parses, hence the second test. Zero is accepted and means no
            // boost.
            if (!parseNumber(v, out.boost) || out.boost < 0) {
                error = "--boost needs a whole number >= 0, not '" + v + "'";
                return false;
            }
        } else if (flag == "--ads") {
            if (!value(v)) {
                return false;
            }
            // An exact, case-sensitive match, so the stored text is one of the three names in the
            // header.
            if (v != "normal" && v != "no-fill" && v != "unavailable") {
                error = "--ads needs normal, no-fill or unavailable, not '" + v + "'";
                return false;
            }
            out.ads = v;
        } else if (flag == "--sign-in") {
            if (!value(v)) {
                return false;
            }
            if (v != "ok" && v != "fail") {
                error = "--sign-in needs ok or fail, not '" + v + "'";
                return false;
            }
            out.signInFails = v == "fail";
        } else if (flag == "--fullscreen") {
            out.fullscreen = true;
        } else if (flag == "--fps") {
            out.fpsLog = true;
        } else if (flag == "--startup-log") {
            out.startupLog = true;
        } else if (flag == "--frames") {
            if (!value(v)) {
                return false;
            }
            // The -1 that means no limit cannot be typed, as negatives are refused; leaving the
            // option out is the way to get it.
            if (!parseNumber(v, out.frames) || out.frames < 0) {
                error = "--frames needs a whole number >= 0, not '" + v + "'";
                return false;
            }
        } else if (flag == "--seed") {
            // Parsed into a local first because out.seed is an optional: seed 0 is a valid choice
            // and has to stay distinct from no seed at all. The full unsigned 64-bit range is
            // accepted.
            std::uint64_t seed = 0;
            if (!value(v)) {
                return false;
            }
            if (!parseNumber(v, seed)) {
                error = "--seed needs a whole number >= 0, not '" + v + "'";
                return false;
            }
            out.seed = seed;
        } else if (flag == "--screenshot") {
            if (!value(out.screenshotPath)) {
                return false;
            }
            // An empty name is refused here since an empty screenshotPath later reads as no
            // screenshot asked for. Whether the file can be written is tested after the loop.
            if (out.screenshotPath.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
        } else if (flag == "--screenshot-frame") {
            if (!value(v)) {
                return false;
            }
            // As with --frames, the default of -1 is out of reach from the command line.
            if (!parseNumber(v, out.screenshotFrame) || out.screenshotFrame < 0) {
                error = "--screenshot-frame needs a whole number >= 0, not '" + v + "'";
                return false;
            }
        } else if (flag == "--data-dir") {
            if (!value(out.dataDir)) {
                return false;
            }
            if (out.dataDir.empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
            // Relative to where the program was started, not to the default data folder.
            std::error_code ec;
            // Started in /games, "save" becomes "/games/save". If the current folder cannot be
            // found out, the path stays as typed and parsing goes on.
            const fs::path absolute = fs::absolute(out.dataDir, ec);
            if (!ec) {
                out.dataDir = absolute.string();
            }
        } else if (flag == "--assets") {
            // The folder is tested once a value was really taken, so a missing value keeps its own
            // message. An empty value needs no separate test, as it is not a folder.
            if (!value(out.assetsDir) || !checkAssetsDir(out.assetsDir, error)) {
                return false;
            }
        } else if (flag == "--window") {
            if (!value(v)) {
                return false;
            }
            if (!parseWindowSize(v, out.windowWidth, out.windowHeight)) {
                error = "--window needs WIDTHxHEIGHT in pixels (at least 90x160), not '" + v + "'";
                return false;
            }
        } else if (flag == "--record" || flag == "--replay") {
            // A reference to the chosen field, so value() writes straight into it and both options
            // share the empty check. Empty has to be refused because checkReplayOptions reads it
            // as not given.
            std::string& path = flag == "--record" ? out.recordPath : out.replayPath;
            if (!value(path)) {
                return false;
            }
            if (path.empty()) {
                error = flag + " needs a file name";
                return false;
            }
        } else {
            error = "unknown option '" + flag + "'";
            return false;
        }
    }
    // Above zero, not merely given: "--boost 0" leaves devRun as it was.
    if (out.boost > 0) {
        out.devRun = true;
    }
    // Tested after the loop since either chance may still be at its default: "--bot-miss 0.98"
    // alone makes 1.02 with the default draw and is refused.
    if (out.botMiss + out.botDraw > 1.f) {
        // The chances share one press: a certain miss leaves no room for the default draw chance.
        error = "--bot-miss and --bot-draw add up to more than 1 (--bot-draw is 0.04 unless given: "
                "--bot-miss 1 needs --bot-draw 0)";
        return false;
    }
    // With a repeated --screenshot the last path is the one tested.
    if (!out.screenshotPath.empty() && !checkScreenshotPath(out.screenshotPath, error)) {
        return false;
    }
    return checkReplayOptions(args, out, error);
}
