#pragma once
// The command line of the `tuk` program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LaunchOptions {
    bool headless = false;
    bool help = false;
    bool bot = false;
    bool devScene = false;             // the developer test scene instead of the game
    bool devRun = false;               // the developer run instead of the game (also with --boost)
    int boost = 0;                     // the developer run starts with a boost gift of this score (0: none)
    float botReaction = 0.25f;         // seconds from one press of the bot to the next
    float botMiss = 0.01f;             // the bot's chance per press of pressing the losing sign
    float botDraw = 0.04f;             // the bot's chance per press of pressing the block's own sign
    std::int64_t frames = -1;          // stop after this many frames (-1: play until closed)
    std::optional<std::uint64_t> seed; // the shared random generator's seed
    std::string screenshotPath;
    std::int64_t screenshotFrame = -1; // -1: the last frame
    std::string dataDir;
    std::string assetsDir;
    int windowWidth = 0; // 0: fitted to the screen
    int windowHeight = 0;
    bool fullscreen = false;
    bool fpsLog = false;        // in a window: log frames shown and game steps per second, once a second
    bool startupLog = false;    // in a window: print when the splash and the title are first shown, then end
    std::string ads = "normal"; // the desktop ad network: "normal", "no-fill" or "unavailable"
    bool signInFails = false;   // the desktop games service refuses every sign-in
    std::string recordPath;     // write a replay of the session here
    std::string replayPath;     // play this replay back instead of live input

    // Fills `out` or returns false with a one-line message in `error`. Also checks that --assets
    // is a folder and that --screenshot can be written, and makes --data-dir absolute.
    [[nodiscard]] static bool parse(const std::vector<std::string>& args, LaunchOptions& out,
                                    std::string& error);
    static const char* usage();

private:
    static bool parseArgs(const std::vector<std::string>& args, LaunchOptions& out, std::string& error);
};
