#pragma once
// The program's side of replays: from the command line it prepares a recording (--record) or
// a playback (--replay) around the game's delegate, and after the run it closes the file or
// reports whether the playback came to the recorded result.
//
// The session owns the recorder or player it makes; the game delegate must outlive it.

#include "app/replay/Replay.h"
#include "app/replay/ReplayPlayer.h"
#include "app/replay/ReplayRecorder.h"

#include <memory>
#include <string>

struct LaunchOptions;

class ReplaySession {
public:
    // Exit codes of a playback that did not come to the recorded result, and of a file that
    // cannot be used.
    static constexpr int kMismatchExitCode = 1;
    static constexpr int kUnusableExitCode = 2;
    // Files of the data folder a recording leaves out: logs that are only appended to.
    static constexpr const char* kLogExtension = ".jsonl";

    // Reads the replay to play back (--replay). False with one line in `error` when the file
    // cannot be used.
    [[nodiscard]] bool prepare(const LaunchOptions& options, std::string& error);
    // Refuses a replay recorded with another game configuration than `configurationDigest`
    // (md5 of the plain text).
    [[nodiscard]] bool checkConfiguration(const std::string& configurationDigest, std::string& error) const;
    bool isRecording() const { return !m_recordPath.empty(); }

    // Before the launch, with the data folder chosen: a recording notes the folder's files and
    // the clock, a playback writes the recorded files into its (empty) folder; both then run
    // the wall clock on game time from the recorded start (ReplayClock). False with `error`.
    [[nodiscard]] bool setUpWorld(const std::string& dataFolder, Replay& header, std::string& error);
    // The replay being played back, or null.
    const Replay* getPlayback() const { return m_playback ? &m_replay : nullptr; }

    // The delegate the backend should run: a recorder or a player around `game`, or `game`.
    // `header` gives a recording's seed, boost and run mode. False with `error` when the
    // recording's file cannot be created.
    [[nodiscard]] bool wrap(engine::ApplicationDelegate& game, const Replay& header, std::string& error);
    engine::ApplicationDelegate& delegate(engine::ApplicationDelegate& game);

    // A run ended with this outcome.
    void noteRunOver(int score, int level);
    // After the backend returned `code`: closes the recording or checks the playback against
    // `score` and `level` (the state of play now). Prints the verdict; returns the exit code.
    int finish(int code, int score, int level);

private:
    std::string m_recordPath;
    std::string m_replayPath;
    bool m_playback = false;
    Replay m_replay;
    std::unique_ptr<ReplayRecorder> m_recorder;
    std::unique_ptr<ReplayPlayer> m_player;
};
