#pragma once
// The game's application object: what the engine calls at launch, on going to the background
// and on coming back, and the one place that ends every singleton in a fixed order.
//
// Launch sets the design area (pad or phone shape), starts the framework and the plugins, the
// review timing, the player record and the configuration copy, reads the protected character
// catalogue and shows the splash scene, which hands over to the title screen. By flag
// it opens a developer scene instead (the developer run or the engine test scene). With a bot,
// a pilot plays: it presses the title's START, lets the bot play the run and reports it.
//
// The delegate's destructor runs destroySingletons(); the director and everything else must
// therefore not be ended by anyone else first.

#include "app/dev/Bot.h"
#include "app/dev/RunSummary.h"
#include "engine/base/Ref.h"
#include "engine/core/ApplicationDelegate.h"

#include <functional>
#include <optional>
#include <string>

class BotPilot;

class AppDelegate : public engine::ApplicationDelegate {
public:
    struct Launch {
        enum class Start { Game, DevRun, DevScene };
        Start start = Start::Game;
        // A bot plays the runs (in the game: from the title screen on).
        std::optional<Bot::Options> bot;
        // The seed the shared generator is set to as each bot run starts (so a run's summary
        // depends on the seed only, not on what the splash and title drew before it).
        std::uint64_t botRunSeed = 0;
        // The developer run's boost gift (0: none).
        int boost = 0;
        // One run only: the program ends with it.
        bool singleRun = false;
        // Every run's summary goes to stdout.
        bool printSummaries = false;
        // The key the protected files are enciphered with.
        std::string assetKey;
        // With a bot: answers a dialog of the platform that covers the game (true when it did).
        std::function<bool()> answerPlatformDialog;
        // A replay brings the input: the bot's pilot (when there is a bot) presses nothing and
        // only sets the run seed and reports runs (BotPilot::Options::pressButtons).
        bool replay = false;
        // Plain game configuration text the developer run plays with instead of the shipped one.
        std::string configurationText;
        // Told of every run that ends, after its summary is reported.
        std::function<void(const RunSummary&)> onRunOver;
        // The end leaves the engine's picture, skeleton and font caches for the next delegate.
        bool keepEngineCaches = false;
    };

    static constexpr const char* kWindowTitle = "TUK";
    static constexpr float kFrameInterval = 1.f / 60.f;
    static constexpr float kPhoneDesignWidth = 720.f;
    static constexpr float kPadDesignWidth = 960.f;
    static constexpr float kDesignHeight = 1280.f;
    static constexpr int kReviewFirstLockedDay = 1;
    static constexpr int kReviewLockedDay = 1;
    static constexpr const char* kCatalogueFile = "character/character_package.json";

    AppDelegate();
    explicit AppDelegate(Launch launch);
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    // A run in play pauses (behind its pause popup); the frame loop and every sound stop.
    void applicationDidEnterBackground() override;
    // The frame loop and the sounds go on; a paused run stays paused.
    void applicationWillEnterForeground() override;

    // Shutdown, in this order: the director (the scenes end while every manager their nodes talk
    // to still exists), the game's singletons, the framework's (ZFDirector::end), then the
    // engine's (keeping the engine's caches when asked: EngineSingletons::destroyAll). Safe to
    // call when some were never made; any may be made again afterwards.
    static void destroySingletons(bool keepEngineCaches = false);

    // The protected text of `file`, deciphered with the launch's key ("" when missing or refused).
    static std::string readProtectedFile(const char* file);

    // The summary of the last run that ended (bot or developer run).
    const std::optional<RunSummary>& getLastSummary() const { return m_lastSummary; }
    // The program stops: a single run that has not ended yet is reported as unfinished.
    void finish();

private:
    [[nodiscard]] bool launchDevRun();
    void onRunOver(const RunSummary& summary);
    void report(const RunSummary& summary);

    Launch m_launch;
    engine::RefPtr<BotPilot> m_pilot;
    bool m_runStarted = false;
    std::optional<RunSummary> m_lastSummary;
};
