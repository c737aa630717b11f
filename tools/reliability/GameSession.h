#pragma once
// The developer run inside a tool's own process, started as the `tuk` program starts it
// headless: the game's assets and protected files, a data folder the tool chooses, a seed, and
// protected text on the desktop cipher. The tool steps frames and queues input itself, and can
// count the scene graph's nodes and read the process's resident memory.
//
// One session at a time; its end is the program's own shutdown (every singleton goes).

#include "app/AppDelegate.h"
#include "app/dev/Bot.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace reliability {

class GameSession {
public:
    struct Options {
        std::string dataDir;
        std::uint64_t seed = 1;
        std::optional<Bot::Options> bot;
    };

    explicit GameSession(const Options& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Launches the program's run; false when the launch failed.
    [[nodiscard]] bool start();
    // One frame of 1/60 s, as the headless runner steps them.
    void step(int frames = 1);
    // The program asked to end (the back key).
    bool ended() const;
    AppDelegate& app() { return *m_app; }
    // Runs that ended so far.
    int finishedRuns() const { return m_finishedRuns; }

    // Nodes in the running scene, the scene included.
    static std::size_t nodeCount();
    // Resident memory of this process in kilobytes.
    static long residentKilobytes();

private:
    Options m_options;
    std::unique_ptr<AppDelegate> m_app;
    int m_finishedRuns = 0;
    bool m_wasOver = false;
};

} // namespace reliability
