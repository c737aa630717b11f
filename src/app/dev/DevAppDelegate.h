#pragma once
// The application delegate of the desktop program until the game's own start-up exists: it
// reads the protected configuration and character catalogue, starts the game manager and opens
// a developer run (played by a person or by the bot, with or without a boost gift), or, when
// asked, the developer test scene. Going to the background pauses a run in play.
// Its destructor ends every singleton (AppDelegate::destroySingletons).

#include "app/dev/Bot.h"
#include "app/dev/DevRunScene.h"
#include "engine/core/ApplicationDelegate.h"

#include <functional>
#include <optional>
#include <string>

struct DevLaunch {
    // The developer test scene instead of a run.
    bool devScene = false;
    // A bot plays the runs.
    std::optional<Bot::Options> bot;
    // The score of the boost gift a run starts with (0: no gift).
    int boost = 0;
    // One run only: the program ends with it.
    bool singleRun = false;
    // Every run's summary goes to stdout.
    bool printSummaries = false;
    // The key the protected files are enciphered with.
    std::string assetKey;
    // Plain game configuration text to play with instead of the shipped protected file.
    std::string configurationText;
    // The end leaves the engine's picture, skeleton and font caches for the next delegate.
    bool keepEngineCaches = false;
    // Told of every run that ends, after its summary is printed.
    std::function<void(const RunSummary&)> onRunOver;
};

class DevAppDelegate : public engine::ApplicationDelegate {
public:
    static constexpr const char* kConfigurationFile = "config/game_config.json";
    static constexpr const char* kCatalogueFile = "character/character_package.json";

    DevAppDelegate() = default;
    explicit DevAppDelegate(DevLaunch launch) : m_launch(std::move(launch)) {}
    ~DevAppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The configuration and the character catalogue, deciphered with `assetKey`. False (logged)
    // when the configuration is unusable; a refused catalogue leaves the default fighter.
    // A non-empty `configurationText` is parsed instead of the shipped configuration.
    [[nodiscard]] static bool loadGameData(const std::string& assetKey,
                                           const std::string& configurationText = {});
    // The shipped game configuration's plain text (empty when it cannot be read or deciphered).
    static std::string readConfiguration(const std::string& assetKey);

    // The summary of the last run that ended.
    const std::optional<RunSummary>& getLastSummary() const { return m_lastSummary; }
    // Ends a single run that was stopped before its loss: its summary is kept (and printed when
    // summaries are), marked unfinished.
    void finish();

private:
    void onRunOver(const RunSummary& summary);

    DevLaunch m_launch;
    bool m_runStarted = false;
    std::optional<RunSummary> m_lastSummary;
};
