#pragma once
// The game inside a tool's own process, started as the `tuk` program starts it headless: the
// game's assets and protected files, a data folder the tool chooses, a seed, and the desktop
// host (protected text, the ad network, the consent dialog, analytics, the games service). By
// default it is the whole game, launched as a player launches it (splash, title, runs, popups);
// it can also be the developer run. The tool steps frames and queues input itself, and can
// count the scene graph's nodes and read the process's resident memory.
//
// The wall clock runs on game time from a start the tool gives (the splash's logo interval, the
// local day and the review timing then come round as a long session plays on), and each frame
// waits for the host's worker first, so the host's answers arrive at the same frames every time.
//
// One session at a time; its end is the program's own shutdown (the host stops first, then every
// singleton goes).

#include "app/AppDelegate.h"
#include "app/dev/Bot.h"
#include "engine/platform/Clock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace reliability {

class GameSession {
public:
    enum class Flow { WholeGame, DevRun };

    struct Options {
        std::string dataDir;
        std::uint64_t seed = 1;
        // With a bot: in the whole game the bot's pilot presses START on the title and again
        // after every run, and answers the first launch's consent dialog.
        std::optional<Bot::Options> bot;
        Flow flow = Flow::WholeGame;
        // Microseconds since the epoch the wall clock starts at; 0: now.
        std::int64_t clockStart = 0;
    };

    explicit GameSession(const Options& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Launches the program's run; false when the launch failed.
    [[nodiscard]] bool start();
    // One frame of 1/60 s, as the headless runner steps them.
    void step(int frames = 1);
    // The program asked to end (the exit riddle answered, or the back key on a developer run).
    bool ended() const;
    AppDelegate& app() { return *m_app; }
    // Runs that ended so far.
    int finishedRuns() const { return m_finishedRuns; }
    // The session's wall clock now (microseconds since the epoch).
    static std::int64_t clockNow();

    // Nodes in the running scene, the scene included.
    static std::size_t nodeCount();
    // Resident memory of this process in kilobytes.
    static long residentKilobytes();

private:
    Options m_options;
    std::unique_ptr<engine::Clock::ScopedSource> m_clockScope;
    std::unique_ptr<AppDelegate> m_app;
    int m_finishedRuns = 0;
    bool m_wasOver = false;
};

} // namespace reliability
