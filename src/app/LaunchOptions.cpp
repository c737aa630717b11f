#include "app/LaunchOptions.h"

#include <charconv>

namespace {

template <class T> bool parseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool parseWindowSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w >= 90 && h >= 160 &&
           w <= 16384 && h <= 16384;
}

// A replay brings its own seed, boost and input; a recording is of a run.
bool checkReplayOptions(const std::vector<std::string>& args, const LaunchOptions& out, std::string& error) {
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
        for (const char* flag :
             {"--bot", "--seed", "--boost", "--dev-scene", "--bot-reaction", "--bot-miss", "--bot-draw"}) {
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
           "  --boost N              start the run with a boost gift of N points\n"
           "  --dev-scene            open the developer test scene instead of a run\n"
           "  --screenshot FILE      write a PNG of the frame given by --screenshot-frame (default: the "
           "last)\n"
           "  --screenshot-frame N   the frame to capture\n"
           "  --data-dir DIR         where settings and records are stored (default: $XDG_DATA_HOME/tuk)\n"
           "  --assets DIR           the assets folder (default: the one the game was built with)\n"
           "  --window WxH           window size in pixels (default: 85 % of the screen height, 9:16)\n"
           "  --fullscreen           start in fullscreen (F11 toggles)\n"
           "  --fps                  log frames shown and game steps per second, once a second (window)\n"
           "  --record FILE          write a replay of the session to FILE (see docs/replays.md)\n"
           "  --replay FILE          play FILE back (with --headless: as fast as possible) and check\n"
           "                         that it comes to the recorded result (exit 1 when not)\n"
           "  --help                 show this text\n";
}

bool LaunchOptions::parse(const std::vector<std::string>& args, LaunchOptions& out, std::string& error) {
    out = LaunchOptions();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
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
        } else if (flag == "--bot-reaction" || flag == "--bot-miss" || flag == "--bot-draw") {
            if (!value(v)) {
                return false;
            }
            const bool isChance = flag != "--bot-reaction";
            const float limit = isChance ? 1.f : 60.f;
            float number = 0.f;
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
            if (!parseNumber(v, out.boost) || out.boost < 0) {
                error = "--boost needs a whole number >= 0, not '" + v + "'";
                return false;
            }
        } else if (flag == "--fullscreen") {
            out.fullscreen = true;
        } else if (flag == "--fps") {
            out.fpsLog = true;
        } else if (flag == "--frames") {
            if (!value(v)) {
                return false;
            }
            if (!parseNumber(v, out.frames) || out.frames < 0) {
                error = "--frames needs a whole number >= 0, not '" + v + "'";
                return false;
            }
        } else if (flag == "--seed") {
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
            if (out.screenshotPath.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
        } else if (flag == "--screenshot-frame") {
            if (!value(v)) {
                return false;
            }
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
        } else if (flag == "--assets") {
            if (!value(out.assetsDir)) {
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
            std::string& path = flag == "--record" ? out.recordPath : out.replayPath;
            if (!value(path)) {
                return false;
            }
            if (path.empty()) {
                error = flag + " needs a file name";
                return false;
            }
        } else {
            error = "unknown option '" + flag + "' (see --help)";
            return false;
        }
    }
    if (out.botMiss + out.botDraw > 1.f) {
        error = "--bot-miss and --bot-draw add up to more than 1";
        return false;
    }
    return checkReplayOptions(args, out, error);
}
