#pragma once
// The stuck detector of the soak and the monkey, which knows the game's flow. After every frame
// the game stepped in the foreground it looks for what a player would call stuck:
//   - the frame loop stays stopped although the app is in the foreground;
//   - a scene switch that does not finish (the scene manager's scene is not the one running);
//   - the screen's touch lock held on and on, so no button takes a finger;
//   - a run in play (its gauge started, not paused, not lost) whose gauge, score and mode stand
//     still: the run neither goes on nor ends;
//   - nothing a player sees changes (scene, popups, overlay, menu, run state, score) although
//     taps on the buttons on screen kept coming.
// A popup or a title waiting for a tap is not stuck: it changes as soon as a tap lands on one of
// its buttons, and only the last rule (many taps on buttons, nothing changed) applies to it.
//
// It also keeps the coverage: how often each scene, popup and platform screen was reached.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace reliability {

class FlowWatch {
public:
    struct Limits {
        int sceneSwitchFrames = 60 * 10;
        int touchLockFrames = 60 * 60;
        int stoppedLoopFrames = 60 * 10;
        int stillRunFrames = 60 * 60;
        int quietFrames = 60 * 60 * 10;
        int quietTaps = 200;
    };

    FlowWatch() = default;
    explicit FlowWatch(Limits limits) : m_limits(limits) {}

    // After a frame stepped in the foreground: why the game is stuck, or nothing.
    std::optional<std::string> afterFrame();
    // A tap aimed at a button on screen went in.
    void noteTap() { ++m_tapsSinceChange; }
    // A new session starts (a fresh program): the counters start again, the coverage stays.
    void restart();

    // Reached scenes, popups and platform screens, each with the number of times it appeared.
    const std::map<std::string, long>& getCoverage() const { return m_coverage; }
    // One line per coverage entry, and the names in `expected` never reached.
    std::string describeCoverage(const std::vector<std::string>& expected) const;
    // The state now, for a report: scene, popups, run, touch lock, overlay.
    static std::string describeState();

private:
    // What a player sees of the flow; a change of it is progress.
    using Look = std::tuple<const void*, int, std::string, bool, int, int, bool, bool, bool, bool>;
    static Look look();
    void noteCoverage();

    Limits m_limits;
    std::optional<Look> m_last;
    long m_framesSinceChange = 0;
    long m_tapsSinceChange = 0;
    long m_switchFrames = 0;
    long m_lockFrames = 0;
    long m_stoppedFrames = 0;
    long m_stillRunFrames = 0;
    std::optional<std::tuple<float, int, int>> m_lastRun;
    std::vector<std::string> m_present;
    std::map<std::string, long> m_coverage;
};

} // namespace reliability
