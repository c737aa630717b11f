#pragma once
// The program's developer run for benchmarks: launched on a 720 x 1280 frame with the shipped
// (protected) configuration, the game's art and the desktop host, its data in a temporary folder removed at the
// end, and the states the benchmarks measure: a fever that lasts with the dark cloud low, and
// steady play at the highest level without fever. Frames are stepped by the caller (headless)
// or by the caller's window loop; nothing here draws.
// One Run at a time: it owns the director and the settings singletons while it lives.

#include "app/AppDelegate.h"
#include "app/dev/Bot.h"
#include "screen/TUKButton.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class GameManager;
class GameView;

namespace bench {

class Run {
public:
    // With `keepEngineCaches` the run's end leaves the picture, skeleton and font caches for
    // the next Run, as the simulator does between its worlds.
    explicit Run(std::optional<Bot::Options> bot = {}, std::uint64_t seed = 7, bool keepEngineCaches = false);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Launches the delegate and steps one frame; false when the desktop host did not start or
    // no game view came up.
    [[nodiscard]] bool launch();
    AppDelegate& app() { return *m_app; }

    // A lasting fever, the time gauge at 5 % so that the dark cloud hangs low; false when the
    // run could not get there.
    [[nodiscard]] bool enterLowCloudFever();
    // Puts the time gauge back at 5 % (a fever tap refills it, and the cloud would rise).
    static void lowerTheCloud();
    // The highest level reached, no fever (its gauge never fills), the clock held.
    [[nodiscard]] bool enterSteadyPlay();

    static GameView* view();
    static GameManager* game();
    // The button that beats the lowest block, on whichever set is shown.
    static TUKButton* winningButton();
    // Presses the winning button as a finger does; true when the press scored. Otherwise false
    // with what the play field looked like in `why` (the benchmarks fail with it).
    [[nodiscard]] static bool tapToScore(std::string& why);
    // The clock never runs out: every level's drain is 0 from now on.
    static void holdTheClock();
    static void stepFrames(int n);

private:
    std::filesystem::path m_dir;
    bool m_hostStarted = false;
    std::unique_ptr<AppDelegate> m_app;
};

// A quick player: ten taps a second.
constexpr int kFramesPerTap = 6;

} // namespace bench
