/*
 * Plays one bot run after another in this process and hands back each result as a SimRun. `play`
 * builds the world in a fixed order (assets, settings folder, random seed, desktop host, game
 * delegate), steps it headless up to a frame limit and takes it down again. Between runs the
 * object itself keeps just the run counter and the last known level count.
 */
#include "SimWorld.h"

#include "app/AppDelegate.h"
#include "app/AssetLocation.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/core/Director.h"
#include "engine/core/EngineSingletons.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "host/AssetKey.h"
#include "host/DesktopHost.h"
#include "rules/GameConfiguration.h"

#include <cmath>
#include <filesystem>

SimWorld::SimWorld(std::string configurationText, std::string assetsDir, std::string dataFolder,
                   double maxSeconds)
    : m_configurationText(std::move(configurationText)), m_assetsDir(std::move(assetsDir)),
      m_dataFolder(std::move(dataFolder)), m_maxSeconds(maxSeconds) {}

// The error_code overload reports a failed removal through `error` instead of throwing a
// filesystem_error out of the destructor.
SimWorld::~SimWorld() {
    engine::EngineSingletons::destroyAll(); // the caches the runs kept
    std::error_code error;
    std::filesystem::remove_all(m_dataFolder, error);
}

SimRun SimWorld::play(const Skill& skill, std::uint64_t seed) {
    // The game's delegate ends every singleton with the run, the engine's too: each run sets up
    // its files, generator and desktop host afresh. Stored settings (play counts, records) start empty.
    const std::string data = m_dataFolder + "/run" + std::to_string(m_runIndex++);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    SimRun result;
    std::string error;
    // Applied for each run, since the file singleton that holds the location ended with the run
    // before.
    if (!AssetLocation::apply(m_assetsDir, error) || !files->createDirectory(data)) {
        result.failed = true;
        return result;
    }
    files->setWritablePath(data);
    // Seeded before the host and the delegate start, so that whatever they draw from the shared
    // generator already follows the seed.
    engine::Random::getInstance()->seed(seed);
    // The desktop's stand-ins for the Java side, as `tuk` has them.
    if (!host::DesktopHost::start()) {
        host::DesktopHost::stop();
        result.failed = true;
        return result;
    }

    AppDelegate::Launch launch;
    launch.start = AppDelegate::Launch::Start::DevRun;
    Bot::Options bot;
    bot.reactionTime = skill.reactionTime;
    bot.missRate = skill.missRate;
    bot.drawRate = skill.drawRate;
    // The bot gets the same seed as the shared generator, which fixes its presses as well.
    bot.seed = seed;
    launch.bot = bot;
    launch.singleRun = true;
    launch.assetKey = host::assetKey();
    launch.configurationText = m_configurationText;
    launch.keepEngineCaches = true;
    {
        AppDelegate app(launch);
        engine::HeadlessOptions headless;
        const float step = engine::Director::getInstance()->getAnimationInterval();
        // Turns the time limit into frames and rounds a part frame up: 600 s at an interval of
        // 1/60 s would be 36000 frames.
        headless.maxFrames = static_cast<std::int64_t>(std::ceil(m_maxSeconds / step));
        engine::HeadlessRunner runner(app, headless);
        if (runner.run() != 0) {
            result.failed = true;
        } else {
            // Comes before the summary is read, and both must happen while `app` is alive.
            app.finish();
            if (const auto& summary = app.getLastSummary()) {
                result.score = summary->score;
                result.level = summary->level;
                result.feverModes = summary->feverModes;
                result.draws = summary->draws;
                result.seconds = summary->seconds;
                result.finished = summary->finished;
            } else {
                result.failed = true;
            }
            // Read inside this block because the game's singletons end with the delegate. After a
            // failed run the count keeps its former value.
            m_levelCount = GameConfiguration::getInstance()->getMaxLevelInfo().level;
        }
        host::DesktopHost::stop(); // joins the host's thread before the director goes
    }
    std::error_code removed;
    std::filesystem::remove_all(data, removed);
    return result;
}
