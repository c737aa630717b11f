#include "app/AppDelegate.h"

#include "app/GameScene.h"
#include "app/PopupManager.h"
#include "app/ResourceHelper.h"
#include "app/ReviewPrompt.h"
#include "app/RunPopups.h"
#include "app/SceneManager.h"
#include "app/dev/BotPilot.h"
#include "app/dev/DevRunScene.h"
#include "app/dev/DevTestScene.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EngineSingletons.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFDirector.h"
#include "framework/ZFSecurity.h"
#include "player/CharacterManager.h"
#include "player/GiftManager.h"
#include "player/PatchManager.h"
#include "player/RankingManager.h"
#include "player/User.h"
#include "plugins/AdsHelper.h"
#include "plugins/ConsentManager.h"
#include "plugins/FirebaseManager.h"
#include "plugins/PluginManager.h"
#include "plugins/PluginPlay.h"
#include "plugins/ReviewHelper.h"
#include "rules/GameConfiguration.h"
#include "rules/GameManager.h"
#include "rules/RunRecords.h"

#include <cstdio>

namespace {

std::string g_assetKey;

DevRunScene* currentDevRun() {
    return dynamic_cast<DevRunScene*>(SceneManager::getScene());
}

GameScene* currentGameScene() {
    return dynamic_cast<GameScene*>(SceneManager::getScene());
}

} // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::AppDelegate(Launch launch) : m_launch(std::move(launch)) {}

AppDelegate::~AppDelegate() {
    m_pilot = nullptr;
    destroySingletons(m_launch.keepEngineCaches);
    g_assetKey.clear();
}

void AppDelegate::destroySingletons(bool keepEngineCaches) {
    engine::Director::destroyInstance();
    // After the scenes (their listeners leave it), before the popups and ads it listens to.
    GiftManager::destroyInstance();
    // After the scenes, whose popups unregister on their way out.
    PopupManager::destroyInstance();
    // The plugins after the scenes, whose nodes may still remove their ad listeners on the way out.
    zanfir::AdsHelper::destroyInstance();
    zanfir::PluginManager::destroyInstance();
    zanfir::FirebaseManager::destroyInstance();
    zanfir::PluginPlay::destroyInstance();
    zanfir::ConsentManager::destroyInstance();
    zanfir::ReviewHelper::destroyInstance();
    CharacterManager::destroyInstance();
    RankingManager::destroyInstance();
    GameManager::destroyInstance();
    GameConfiguration::destroyInstance();
    User::destroyInstance();
    PatchManager::destroyInstance();
    SceneManager::destroyInstance();
    zanfir::ZFDirector::end();
    engine::EngineSingletons::destroyAll(keepEngineCaches);
}

std::string AppDelegate::readProtectedFile(const char* file) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(file);
    return zanfir::ZFSecurity::decryptAES256(text, g_assetKey);
}

bool AppDelegate::applicationDidFinishLaunching() {
    // Every piece of the launch stores and flushes its settings; nothing is shown until it
    // returns, so they reach the disk together, in one durable write at its end.
    engine::Settings::Batch settingsWrite;
    g_assetKey = m_launch.assetKey;
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(kFrameInterval);
    // Without a usable plugin configuration the game runs without ads (logged).
    (void)zanfir::PluginManager::getInstance()->initFromFile(zanfir::PluginManager::kConfigFile, g_assetKey);
    if (m_launch.start == Launch::Start::DevScene) {
        // Not one of the game's scenes: no play field, shown at once, on the phone's design area.
        director->setDesignResolutionSize(kPhoneDesignWidth, kDesignHeight);
        return SceneManager::getInstance()->replace(SceneType::NONE, [] { return DevTestScene::create(); });
    }
    const bool pad = zanfir::ZFDirector::isPadResolution();
    director->setDesignResolutionSize(pad ? kPadDesignWidth : kPhoneDesignWidth, kDesignHeight);
    zanfir::ZFDirector::init();
    zanfir::ReviewHelper* review = zanfir::ReviewHelper::getInstance();
    review->setFirstLockedDay(kReviewFirstLockedDay);
    review->setLockedDay(kReviewLockedDay);
    (void)User::getInstance()->init();
    ReviewPrompt::install();
    PatchManager* patches = PatchManager::getInstance();
    patches->setAssetKey(g_assetKey);
    patches->init();
    GiftManager::getInstance()->init();
    RankingManager::init();
    RunRecords::installWithPlugins(GameManager::getInstance());
    RunPopups::registerFactories();

    CharacterManager* characters = CharacterManager::getInstance();
    characters->setAssetKey(g_assetKey);
    if (!characters->init(readProtectedFile(kCatalogueFile))) {
        engine::Log::warning("start-up: no characters from %s; the fighter has no pictures", kCatalogueFile);
    }
    if (m_launch.start == Launch::Start::DevRun) {
        return launchDevRun();
    }
    if (m_launch.bot) {
        BotPilot::Options pilot;
        pilot.bot = *m_launch.bot;
        pilot.runSeed = m_launch.botRunSeed;
        pilot.playAgain = !m_launch.singleRun;
        pilot.answerPlatformDialog = m_launch.answerPlatformDialog;
        pilot.pressButtons = !m_launch.replay;
        pilot.onRunOver = [this](const RunSummary& summary) { onRunOver(summary); };
        m_pilot = BotPilot::create(pilot);
    }
    m_runStarted = true;
    return SceneManager::getInstance()->replace(SceneType::SPLASH);
}

bool AppDelegate::launchDevRun() {
    // The splash's login step, without the splash.
    if (!PatchManager::getInstance()->patch()) {
        return false;
    }
    if (!m_launch.configurationText.empty() &&
        !GameConfiguration::getInstance()->parse(m_launch.configurationText)) {
        engine::Log::error("developer run: the given game configuration is unusable");
        return false;
    }
    GameManager::getInstance()->init();
    // What the splash's warm-up does before the title screen: nothing of the first fever is
    // decoded in the middle of the run.
    ResourceHelper::preload();
    DevRunScene::Options run;
    if (m_launch.boost > 0) {
        run.item = GiftRewardItem{GiftType::BOOST, m_launch.boost};
    }
    if (!m_launch.replay) {
        run.bot = m_launch.bot;
    }
    run.playAgain = !m_launch.singleRun;
    run.onRunOver = [this](const RunSummary& summary) { onRunOver(summary); };
    m_runStarted = DevRunScene::start(run);
    return m_runStarted;
}

void AppDelegate::onRunOver(const RunSummary& summary) {
    report(summary);
    if (m_launch.onRunOver) {
        m_launch.onRunOver(summary);
    }
    if (m_launch.singleRun) {
        engine::Director::getInstance()->end();
    }
}

void AppDelegate::report(const RunSummary& summary) {
    m_lastSummary = summary;
    if (m_launch.printSummaries) {
        std::printf("%s\n", summary.toString().c_str());
        std::fflush(stdout);
    }
}

void AppDelegate::finish() {
    if (!m_launch.singleRun || !m_runStarted || m_lastSummary) {
        return;
    }
    if (DevRunScene* run = currentDevRun()) {
        report(run->getSummary());
    } else if (m_pilot) {
        report(m_pilot->getSummary());
    }
}

void AppDelegate::applicationDidEnterBackground() {
    if (DevRunScene* run = currentDevRun()) {
        run->pauseForBackground();
    }
    if (GameScene* game = currentGameScene()) {
        const GameManager* manager = GameManager::getInstance();
        if (!manager->isGamePaused() && !manager->isPreGameOver() && !manager->isGameOver()) {
            game->showPausePopup();
        }
    }
    engine::Director::getInstance()->stopAnimation();
    zanfir::ZFAudioEngine::getInstance()->pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    // Under a full-screen ad of the platform the game stays stopped until a later notice finds it
    // closed. An ad the engine draws itself in its overlay (the desktop's stand-in) is inside the
    // app's window and comes back with it: it can only play on and close with the frame loop
    // running, so it does not hold the game stopped.
    engine::Director* director = engine::Director::getInstance();
    if (const zanfir::AdsHelper* ads = zanfir::AdsHelper::getInstanceIfExists();
        ads && ads->isAdOpened() && !director->hasOverlay()) {
        return;
    }
    director->startAnimation();
    zanfir::ZFAudioEngine::getInstance()->resumeAll();
    if (DevRunScene* run = currentDevRun()) {
        run->resumeFromBackground();
    }
}
