#pragma once
// Plays a replay back. It stands between a backend and the game's delegate: at the director's
// input seam it drops live input and hands the game each frame's recorded events instead (a
// live back key stops the playback),
// and makes the recorded trips to the background; the backend stops on the recorded last
// frame. The backend's own background and foreground calls are not passed on (they
// would change the run). Afterwards compare() tells whether the game came to what the file
// recorded: the same runs ending on the same frames with the same score and level, and the
// same state of play at the end.
//
// The player removes its input seam when it is destroyed; the game delegate outlives it.

#include "app/replay/Replay.h"
#include "engine/core/ApplicationDelegate.h"

#include <optional>
#include <string>

class ReplayPlayer : public engine::ApplicationDelegate {
public:
    ReplayPlayer(engine::ApplicationDelegate& game, Replay replay);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    // A run ended on the current frame with this outcome.
    void noteRunOver(int score, int level);
    // Empty when the playback matched the recording (`score` and `level` are the state of play
    // now), else one line on the first difference.
    std::string compare(int score, int level) const;

    const Replay& getReplay() const { return m_replay; }
    // The frame a live back key stopped the playback on, if it did.
    const std::optional<std::uint64_t>& getStoppedAt() const { return m_stoppedAt; }

private:
    void feed(std::uint64_t frame, std::vector<engine::InputEvent>& events);

    engine::ApplicationDelegate& m_game;
    Replay m_replay;
    std::size_t m_next = 0;
    std::vector<ReplayOutcome> m_runs;
    std::string m_launchError;
    std::optional<std::uint64_t> m_stoppedAt;
};
