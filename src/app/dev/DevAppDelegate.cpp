/*
 * Brings the program up in a fixed order: frame rate, plugins, then either the test scene or the
 * design size, game data, game manager, preloaded pictures and a run. The end of a run comes back
 * through the callback in the run's options to onRunOver(), which keeps the summary, passes it on
 * and may end the director. finish() covers a single run that never got that far. Going to the
 * background and back reaches the run through the scene manager's current scene.
 */
#include "app/dev/DevAppDelegate.h"

#include "app/AppDelegate.h"

#include "app/ResourceHelper.h"
#include "app/SceneManager.h"
#include "app/dev/DevTestScene.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "framework/ZFDirector.h"
#include "framework/ZFSecurity.h"
#include "player/CharacterManager.h"
#include "plugins/AdsHelper.h"
#include "plugins/FirebaseManager.h"
#include "plugins/PluginManager.h"
#include "rules/GameConfiguration.h"
#include "rules/GameManager.h"

#include <cstdio>

namespace {

std::string readProtected(const char* file, const std::string& key) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(file);
    return zanfir::ZFSecurity::decryptAES256(text, key);
}

DevRunScene* currentRun() {
    // Null when another scene, or none, is current, so callers test the result.
    return dynamic_cast<DevRunScene*>(SceneManager::getScene());
}

} // namespace

DevAppDelegate::~DevAppDelegate() {
    AppDelegate::destroySingletons(m_launch.keepEngineCaches);
}

std::string DevAppDelegate::readConfiguration(const std::string& assetKey) {
    return readProtected(kConfigurationFile, assetKey);
}

bool DevAppDelegate::loadGameData(const std::string& assetKey, const std::string& configurationText) {
    // An empty text stands for the shipped file, so an empty configuration cannot be handed in as
    // such.
    const bool shipped = configurationText.empty();
    if (!GameConfiguration::getInstance()->parse(shipped ? readConfiguration(assetKey) : configurationText)) {
        engine::Log::error("developer run: %s is missing or unusable",
                           shipped ? kConfigurationFile : "the given configuration");
        return false;
    }
    CharacterManager* characters = CharacterManager::getInstance();
    characters->setAssetKey(assetKey);
    if (!characters->init(readProtected(kCatalogueFile, assetKey))) {
        engine::Log::warning("developer run: no characters from %s; the fighter has no pictures",
                             kCatalogueFile);
    }
    return true;
}

bool DevAppDelegate::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    director->setAnimationInterval(1.f / 60.f);
    // Without a usable plugin configuration the game runs without ads (logged).
    (void)zanfir::PluginManager::getInstance()->initFromFile(zanfir::PluginManager::kConfigFile,
                                                             m_launch.assetKey);
    // This branch returns before any game data is read and leaves m_runStarted false, so finish()
    // does nothing after a test scene.
    if (m_launch.devScene) {
        director->setDesignResolutionSize(720.f, 1280.f);
        // Not one of the game's scenes: no play field, shown at once.
        return SceneManager::getInstance()->replace(SceneType::NONE, [] { return DevTestScene::create(); });
    }

    const bool pad = zanfir::ZFDirector::isPadResolution();
    // Only the width differs: 720 x 1280 is 9:16 and 960 x 1280 is 3:4, so layouts can count on a
    // height of 1280.
    director->setDesignResolutionSize(pad ? 960.f : 720.f, 1280.f);
    zanfir::ZFDirector::init();
    if (!loadGameData(m_launch.assetKey, m_launch.configurationText)) {
        return false;
    }
    GameManager::getInstance()->init();
    // What the splash's warm-up does before the title screen: nothing of the first fever is
    // decoded in the middle of the run.
    ResourceHelper::preload();

    DevRunScene::Options run;
    // Zero or a negative boost leaves the run's item at its default.
    if (m_launch.boost > 0) {
        run.item = GiftRewardItem{GiftType::BOOST, m_launch.boost};
    }
    run.bot = m_launch.bot;
    run.playAgain = !m_launch.singleRun;
    // The callback holds a plain `this`, so the delegate has to outlive the runs it starts.
    run.onRunOver = [this](const RunSummary& summary) { onRunOver(summary); };
    m_runStarted = DevRunScene::start(run);
    return m_runStarted;
}

void DevAppDelegate::onRunOver(const RunSummary& summary) {
    // Stored first, so a listener that calls getLastSummary() already gets this run, and a later
    // finish() finds a summary and does not print a second one.
    m_lastSummary = summary;
    if (m_launch.printSummaries) {
        std::printf("%s\n", summary.toString().c_str());
        // Output to a pipe or file is buffered in blocks; the flush lets a reader see each summary
        // as its run ends.
        std::fflush(stdout);
    }
    if (m_launch.onRunOver) {
        m_launch.onRunOver(summary);
    }
    // Comes last, after the summary has been printed and the listener told.
    if (m_launch.singleRun) {
        engine::Director::getInstance()->end();
    }
}

void DevAppDelegate::finish() {
    // Leaves early unless a single run was started and has not ended: with a summary already
    // there, the loss was reported by onRunOver().
    if (!m_launch.singleRun || !m_runStarted || m_lastSummary) {
        return;
    }
    if (DevRunScene* run = currentRun()) {
        m_lastSummary = run->getSummary();
        if (m_launch.printSummaries) {
            std::printf("%s\n", m_lastSummary->toString().c_str());
            std::fflush(stdout);
        }
    }
}

void DevAppDelegate::applicationDidEnterBackground() {
    // The run is paused before the animation stops; coming back, the animation starts before the
    // run is resumed.
    if (DevRunScene* run = currentRun()) {
        run->pauseForBackground();
    }
    engine::Director::getInstance()->stopAnimation();
}

void DevAppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    if (DevRunScene* run = currentRun()) {
        run->resumeFromBackground();
    }
}
