/*
 * Sets up one launch of the game in a folder of its own and drives it through the game's
 * singletons. The constructor prepares files, seed, host and delegate; launch() brings up the
 * view. enterLowCloudFever() and enterSteadyPlay() call launch() themselves, then rewrite the
 * configuration so that the state they reach lasts. The static helpers go through global
 * accessors, so they need a launch that succeeded.
 */
#include "BenchRun.h"

#include "app/SceneManager.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaCalls.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "host/AssetKey.h"
#include "host/DesktopHost.h"
#include "rules/GameManager.h"
#include "rules/TUKBlockLayer.h"
#include "rules/TUKRule.h"
#include "rules/TimeBar.h"
#include "screen/GameView.h"
#include "screen/TUKButtonLayer.h"

#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

using engine::Director;

Run::Run(std::optional<Bot::Options> bot, std::uint64_t seed, bool keepEngineCaches) {
    namespace fs = std::filesystem;
    // Process id and seed keep the folders of parallel processes apart: process 4242 with seed 7
    // gets tuk-bench-4242-7.
    m_dir =
        fs::temp_directory_path() / ("tuk-bench-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetsRoot(TUK_ASSETS_DIR);
    files->setSearchPaths({TUK_PROTECTED_ASSETS_DIR});
    files->setWritablePath(m_dir.string());
    engine::Random::getInstance()->seed(seed);
    // The desktop's stand-ins for the Java side, as the game has them: the ads facade's polls
    // find their methods (no warning per poll), protected text decrypts.
    m_hostStarted = host::DesktopHost::start();
    AppDelegate::Launch launch;
    launch.start = AppDelegate::Launch::Start::DevRun;
    launch.assetKey = host::assetKey();
    launch.bot = bot;
    launch.singleRun = bot.has_value();
    launch.keepEngineCaches = keepEngineCaches;
    m_app = std::make_unique<AppDelegate>(launch);
}

Run::~Run() {
    host::DesktopHost::stop(); // joins the host's thread before the director goes
    Director::destroyInstance();
    m_app.reset();
    engine::Settings::destroyInstance();
    engine::JavaCalls::clear();
    // With an error code remove_all does not throw, which a destructor must not let happen.
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

bool Run::launch() {
    if (!m_hostStarted) {
        return false;
    }
    Director* director = Director::getInstance();
    // A frame size set earlier by the caller is kept; only a director without one gets the
    // default.
    if (director->getFrameSize().width <= 0.f) {
        director->setFrameSize(engine::Size(720.f, 1280.f));
    }
    if (!m_app->applicationDidFinishLaunching()) {
        return false;
    }
    director->stepFrame();
    return view() != nullptr;
}

GameView* Run::view() {
    return SceneManager::getGameView();
}
GameManager* Run::game() {
    return GameManager::getInstance();
}

// Needs a launched view with a first block. Null when no button carries the winning type.
TUKButton* Run::winningButton() {
    const auto& buttons = view()->getButtonLayer()->getButtons();
    const TUKType block = view()->getBlockLayer()->getFirstBlock()->getType();
    const TUKType sign = TUKRule::getWinningType(block);
    // This sign is not searched for by type: its button is taken by position, the fourth of the
    // set.
    if (sign == ROCK_N_ROLL) {
        return buttons[3].get();
    }
    for (const auto& b : buttons) {
        if (b->getType() == sign) {
            return b.get();
        }
    }
    return nullptr;
}

bool Run::tapToScore(std::string& why) {
    TUKButton* button = winningButton();
    // Read before the press, since success means exactly one point more: 41 must become 42, while
    // 41 or 43 is reported as a failure.
    const int before = game()->getScore();
    if (button) {
        Bot::press(button);
    }
    if (game()->getScore() == before + 1) {
        return true;
    }
    const TUKBlock* block = view()->getBlockLayer()->getFirstBlock();
    why = "a winning tap did not score: score " + std::to_string(before) + " -> " +
          std::to_string(game()->getScore()) + ", mode " + (game()->getGameMode() == FEVER ? "fever" : "normal") +
          ", lowest block " + (block ? std::to_string(static_cast<int>(block->getType())) : "none") +
          (game()->isGamePaused() ? ", paused" : "") + (game()->isPreGameOver() ? ", lost" : "") +
          (before >= game()->getConfig()->getMaxScore() ? ", the score is at the configuration's cap" : "");
    if (button) {
        why += ", button " + std::to_string(static_cast<int>(button->getType())) +
               (button->isVisibleInTree() ? " shown" : " hidden") + (button->isEnabled() ? "" : " disabled") +
               (button->isTouchEnabled() ? "" : " untouchable");
    } else {
        why += ", no button beats it";
    }
    return false;
}

// The drain is held both in the level in force and in the configuration's rows, so both are
// zeroed; a level taken from the rows later then brings no drain back.
void Run::holdTheClock() {
    LevelInfo level = game()->getLevelInfo();
    level.decreasePointPerSec = 0.f;
    std::vector<LevelInfo> levels = game()->getConfig()->getLevelInfos();
    for (LevelInfo& row : levels) {
        row.decreasePointPerSec = 0.f;
    }
    game()->getConfig()->setLevelInfos(levels);
    game()->setLevelInfo(level);
}

void Run::stepFrames(int n) {
    for (int i = 0; i < n; ++i) {
        Director::getInstance()->stepFrame();
    }
}

bool Run::enterLowCloudFever() {
    if (!launch()) {
        return false;
    }
    // The accessor's result is changed as a local copy and stored back, before the fever begins
    // below.
    FeverInfo fever = game()->getConfig()->getFeverInfo();
    fever.duration = 1e6f;
    game()->getConfig()->setFeverInfo(fever);
    Bot::press(winningButton()); // starts the clock
    holdTheClock();
    game()->onFeverMode();
    lowerTheCloud();
    // The check after these frames sees a fever that has lasted, not one that has just begun.
    stepFrames(120);
    return game()->getGameMode() == FEVER && !game()->isPreGameOver();
}

void Run::lowerTheCloud() {
    // With a maxPoint of 200 the gauge is set to 10.
    view()->getTimeBar()->setTimePoint(0.05f * game()->getConfig()->getTimeInfo().maxPoint, true);
}

bool Run::enterSteadyPlay() {
    if (!launch()) {
        return false;
    }
    FeverInfo fever = game()->getConfig()->getFeverInfo();
    fever.maxPoint = 1e9f;
    game()->getConfig()->setFeverInfo(fever);
    // With a top level beginning at 300, play goes on until the score is 350.
    const int past = game()->getConfig()->getMaxLevelInfo().beginRange + 50;
    Bot::press(winningButton());
    holdTheClock();
    // Only the score ends this loop, so the configuration's score cap must not lie below `past`.
    while (game()->getScore() < past) {
        Bot::press(winningButton());
        stepFrames(kFramesPerTap);
    }
    return !game()->isPreGameOver();
}

} // namespace bench
