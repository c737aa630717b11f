/*
 * Wraps the game's delegate and plays recorded events to it in place of live input. Once the game
 * has launched, a seam in the director passes the events of a frame to feed, which swaps them for
 * the entries due by then, while noteRunOver collects how runs ended. At the end compare sets
 * those runs and the stopping point against the recording and returns the first difference, or an
 * empty text.
 */
#include "app/replay/ReplayPlayer.h"

#include "engine/core/Director.h"

#include <cstdio>

namespace {

std::string describe(const ReplayOutcome& o) {
    char text[96];
    std::snprintf(text, sizeof text, "score %d level %d at frame %llu", o.score, o.level,
                  static_cast<unsigned long long>(o.frame));
    return text;
}

} // namespace

ReplayPlayer::ReplayPlayer(engine::ApplicationDelegate& game, Replay replay)
    : m_game(game), m_replay(std::move(replay)) {}

// The seam's lambda holds `this`, so it must be removed before the player goes; the director may
// already be gone.
ReplayPlayer::~ReplayPlayer() {
    if (engine::Director* director = engine::Director::getInstanceIfExists()) {
        director->setInputSeam({});
    }
}

bool ReplayPlayer::applicationDidFinishLaunching() {
    if (!m_game.applicationDidFinishLaunching()) {
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size design = director->getDesignSize();
    if (design.width != m_replay.design.width || design.height != m_replay.design.height) {
        char text[160];
        std::snprintf(text, sizeof text, "the design area is %gx%g, the recording's %gx%g",
                      static_cast<double>(design.width), static_cast<double>(design.height),
                      static_cast<double>(m_replay.design.width),
                      static_cast<double>(m_replay.design.height));
        m_launchError = text;
        // The launch still counts as successful: the director is told to end, and compare later
        // returns the stored text.
        director->end();
        return true;
    }
    director->setInputSeam(
        [this](std::uint64_t frame, std::vector<engine::InputEvent>& events) { feed(frame, events); });
    return true;
}

void ReplayPlayer::feed(std::uint64_t frame, std::vector<engine::InputEvent>& events) {
    // Live input never reaches the game; the back key stops the playback.
    for (const engine::InputEvent& live : events) {
        if (live.kind == engine::InputEvent::Kind::KeyReleased && live.key == engine::KeyCode::Back) {
            m_stoppedAt = frame;
        }
    }
    events.clear();
    // Once stopped, no recorded entry is delivered, not even those due on this frame.
    if (m_stoppedAt) {
        engine::Director::getInstance()->end();
        return;
    }
    const auto& entries = m_replay.entries;
    // Entries of a frame that was passed over are still delivered, in recorded order.
    while (m_next < entries.size() && entries[m_next].frame <= frame) {
        const ReplayEntry& entry = entries[m_next++];
        switch (entry.kind) {
        case ReplayEntry::Kind::Input:
            events.push_back(entry.input);
            break;
        case ReplayEntry::Kind::Background:
            // Called at once, while input waits in `events` until feed returns.
            m_game.applicationDidEnterBackground();
            break;
        case ReplayEntry::Kind::Foreground:
            m_game.applicationWillEnterForeground();
            break;
        }
    }
}

void ReplayPlayer::noteRunOver(int score, int level) {
    m_runs.push_back(ReplayOutcome{engine::Director::getInstance()->getFrameCount(), score, level});
}

std::string ReplayPlayer::compare(int score, int level) const {
    if (!m_launchError.empty()) {
        return m_launchError;
    }
    const auto& recorded = m_replay.runs;
    // Runs to the longer list: with two recorded and one played, the second pass reports "run 2
    // did not end".
    for (std::size_t i = 0; i < recorded.size() || i < m_runs.size(); ++i) {
        const std::string which = "run " + std::to_string(i + 1);
        if (i >= m_runs.size()) {
            return which + " did not end; recorded: " + describe(recorded[i]);
        }
        if (i >= recorded.size()) {
            return which + " ended (" + describe(m_runs[i]) + "); the recording has no such run";
        }
        if (!(m_runs[i] == recorded[i])) {
            return which + " ended with " + describe(m_runs[i]) + "; recorded: " + describe(recorded[i]);
        }
    }
    const ReplayOutcome now{engine::Director::getInstance()->getFrameCount(), score, level};
    // The frame counts too: the same score one frame later is a difference.
    if (!(now == m_replay.end)) {
        return "the playback stopped with " + describe(now) + "; recorded: " + describe(m_replay.end);
    }
    return {};
}
