/*
 * Sets up the engine's process-wide singletons around one AppDelegate, then drives the Director
 * frame by frame. The constructor installs the asset paths, clock, host and random seed before it
 * creates the delegate, and start() must succeed before step() is of use. Frame stepping, the end
 * check and the node count all go through the Director singleton, so the object itself holds
 * little more than the delegate, the clock and the run count.
 */
#include "GameSession.h"

#include "app/AppDelegate.h"
#include "app/replay/ReplayClock.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "host/AssetKey.h"
#include "host/DesktopHost.h"
#include "host/HostWorker.h"
#include "rules/GameManager.h"

#include <fstream>
#include <unistd.h>
#include <vector>

namespace reliability {

GameSession::GameSession(const Options& options) : m_options(options) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetsRoot(TUK_DEFAULT_ASSETS_DIR);
    files->setSearchPaths({TUK_PROTECTED_ASSETS_DIR});
    files->setWritablePath(options.dataDir);
    const std::int64_t start = options.clockStart ? options.clockStart : engine::Clock::nowMicroseconds();
    // Held as a member, the scope is released only after the destructor's body, so the shutdown
    // there still runs under it.
    m_clockScope = std::make_unique<engine::Clock::ScopedSource>(
        std::make_shared<ReplayClock>(start, ReplayClock::localUtcOffset()));
    (void)host::DesktopHost::start();
    engine::Random::getInstance()->seed(options.seed);
    AppDelegate::Launch launch;
    launch.start =
        options.flow == Flow::DevRun ? AppDelegate::Launch::Start::DevRun : AppDelegate::Launch::Start::Game;
    launch.assetKey = host::assetKey();
    launch.bot = options.bot;
    launch.botRunSeed = options.seed;
    launch.answerPlatformDialog = &host::DesktopHost::pressConsentOk;
    m_app = std::make_unique<AppDelegate>(launch);
}

GameSession::~GameSession() {
    host::DesktopHost::stop(); // joins the host's thread before the director goes
    m_app.reset();             // the delegate ends every singleton, the scenes first
    AppDelegate::destroySingletons();
}

bool GameSession::start() {
    // The frame size is set first so that the launch already finds it.
    engine::Director::getInstance()->setFrameSize(engine::Size(720.f, 1280.f));
    return m_app->applicationDidFinishLaunching();
}

void GameSession::step(int frames) {
    engine::Director* director = engine::Director::getInstance();
    // An end request stops the loop early, so fewer frames than asked may run.
    for (int i = 0; i < frames && !director->isEndRequested(); ++i) {
        if (host::HostWorker* worker = host::DesktopHost::getWorker()) {
            worker->waitUntilIdle();
        }
        director->update(director->getAnimationInterval());
        const GameManager* manager = GameManager::getInstanceIfExists();
        const bool over = manager && manager->isGameOver();
        // Counts only the change from not over to over: false, true, true, false, true adds 2.
        // Without a manager the run counts as not over.
        m_finishedRuns += over && !m_wasOver ? 1 : 0;
        m_wasOver = over;
    }
}

bool GameSession::ended() const {
    return engine::Director::getInstance()->isEndRequested();
}

std::int64_t GameSession::clockNow() {
    return engine::Clock::nowMicroseconds();
}

std::size_t GameSession::nodeCount() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        return 0;
    }
    std::size_t count = 0;
    // An explicit stack replaces recursion, so a deep tree cannot exhaust the call stack.
    std::vector<const engine::Node*> pending{scene};
    while (!pending.empty()) {
        const engine::Node* node = pending.back();
        pending.pop_back();
        ++count;
        for (const auto& child : node->getChildren()) {
            pending.push_back(child.get());
        }
    }
    return count;
}

long GameSession::residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    // statm counts in pages: 1000 resident pages of 4096 bytes give 4000. If the file cannot be
    // opened, the result is 0.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace reliability
