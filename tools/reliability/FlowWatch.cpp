/*
 * Watches a running game frame by frame for a flow that has got stuck: a loop that stays stopped,
 * a scene switch or touch lock that does not end, a run that stands still, or a screen that
 * ignores taps. After each frame it updates a counter per condition, compares a snapshot of the
 * game with the last one that differed, and returns a reason once a limit in m_limits is passed.
 * On the way it tallies which scenes, popups and run states came up, to be set against a list of
 * expected names. The describe functions turn the present state and that tally into text for a
 * report.
 */
#include "FlowWatch.h"

#include "app/CommonMenu.h"
#include "app/PopupManager.h"
#include "app/SceneManager.h"
#include "app/TopMenu.h"
#include "engine/core/Director.h"
#include "framework/ZFDirector.h"
#include "host/AdNetwork.h"
#include "host/ConsentService.h"
#include "host/DesktopHost.h"
#include "host/GamesService.h"
#include "rules/GameManager.h"
#include "rules/TimeBar.h"
#include "screen/GameView.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace reliability {

namespace {

const char* sceneName(SceneType type) {
    switch (type) {
    case SceneType::SPLASH:
        return "SPLASH";
    case SceneType::MAIN:
        return "MAIN";
    case SceneType::GAME:
        return "GAME";
    default:
        return "NONE";
    }
}

// The popup manager's own names, but its info dump has none for the gift popup.
const char* popupName(PopupType type) {
    return type == PopupType::GIFT ? "GIFT" : PopupManager::toString(type);
}

// One short code per popup, in the manager's order: + or - for visible, e and x for a running
// enter or exit action, L with the number of touch locks held. A visible gift popup that is
// entering with two locks reads "GIFT+eL2 ". The text is part of a Look, so a change in any of
// these counts as a change on screen.
std::string popupList() {
    std::string list;
    if (const PopupManager* popups = PopupManager::getInstanceIfExists()) {
        for (const auto& popup : popups->getPopups()) {
            list += popupName(popup->getType());
            list += popup->isVisible() ? "+" : "-";
            list += popup->isRunningEnterAction() ? "e" : "";
            list += popup->isRunningExitAction() ? "x" : "";
            list += popup->getHeldTouchLocks() > 0 ? "L" + std::to_string(popup->getHeldTouchLocks()) : "";
            list += " ";
        }
    }
    return list;
}

bool touchLocked() {
    // Asks only for a director that already exists, so that looking does not create one; without
    // it nothing is locked.
    const zanfir::ZFDirector* director = zanfir::ZFDirector::getInstanceIfExists();
    return director && director->isScreenTouchLocked();
}

// What a run in play shows moving: the gauge, the score and the mode.
std::optional<std::tuple<float, int, int>> runInPlay() {
    const GameManager* manager = GameManager::getInstanceIfExists();
    const GameView* view = SceneManager::getInstanceIfExists() ? SceneManager::getGameView() : nullptr;
    // In each of these states the gauge may rightly rest, so they give no value instead of one
    // that seems stuck. The null tests come first because the later ones use the pointers.
    if (!manager || !view || !view->getTimeBar() || SceneManager::getSceneType() != SceneType::GAME ||
        manager->isGamePaused() || manager->isPreGameOver() || manager->isGameOver() ||
        !view->getTimeBar()->isStarted()) {
        return std::nullopt;
    }
    return std::make_tuple(view->getTimeBar()->getTimePoint(), manager->getScore(),
                           static_cast<int>(manager->getGameMode()));
}

// The names of what is on screen now, for the coverage.
std::vector<std::string> presentNow() {
    std::vector<std::string> names;
    if (SceneManager::getInstanceIfExists()) {
        names.push_back(std::string("scene ") + sceneName(SceneManager::getSceneType()));
    }
    if (const PopupManager* popups = PopupManager::getInstanceIfExists()) {
        for (const auto& popup : popups->getPopups()) {
            names.push_back(std::string("popup ") + popupName(popup->getType()));
        }
    }
    if (const host::AdNetwork* ads = host::DesktopHost::getAdNetwork(); ads && ads->getCard()) {
        names.emplace_back("platform rewarded video");
    }
    if (const host::ConsentService* consent = host::DesktopHost::getConsentService();
        consent && consent->getDialog()) {
        names.emplace_back("platform consent dialog");
    }
    if (const host::GamesService* games = host::DesktopHost::getGamesService(); games && games->getBoard()) {
        names.emplace_back("platform leaderboards");
    }
    // These run states are independent, so one frame can add several of them.
    if (const GameManager* manager = GameManager::getInstanceIfExists();
        manager && SceneManager::getSceneType() == SceneType::GAME) {
        if (manager->getGameMode() == FEVER) {
            names.emplace_back("run fever mode");
        }
        if (manager->isBoosting()) {
            names.emplace_back("run boosting");
        }
        if (manager->getContinueCount() > 0) {
            names.emplace_back("run continued");
        }
        if (manager->isGamePaused()) {
            names.emplace_back("run paused");
        }
    }
    // noteCoverage() searches this list with binary_search, which needs it sorted. Sorting also
    // brings equal names together for unique, so two popups of one type count as one name.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace

// A snapshot of what a tap could be expected to change. The value -1 stands for a manager or menu
// that does not exist. The gauge is left out, so a run in which only the gauge moves still counts
// as quiet.
FlowWatch::Look FlowWatch::look() {
    const engine::Director* director = engine::Director::getInstance();
    const GameManager* manager = GameManager::getInstanceIfExists();
    const bool scenes = SceneManager::getInstanceIfExists() != nullptr;
    const CommonMenu* menu = scenes ? SceneManager::getCommonMenu() : nullptr;
    return {director->getRunningScene(),
            scenes ? static_cast<int>(SceneManager::getSceneType()) : -1,
            popupList(),
            director->hasOverlay(),
            menu ? menu->getSelectedRightMenu() : -1,
            manager ? manager->getScore() : -1,
            manager && manager->isGameOver(),
            manager && manager->isPreGameOver(),
            manager && manager->isGamePaused(),
            touchLocked()};
}

// Forgets the last look and all counters but keeps m_coverage, which goes on adding up. As
// m_present is emptied, whatever is on screen at the next frame is counted as reached once more.
void FlowWatch::restart() {
    m_last.reset();
    m_lastRun.reset();
    m_framesSinceChange = m_tapsSinceChange = 0;
    m_switchFrames = m_lockFrames = m_stoppedFrames = m_stillRunFrames = 0;
    m_present.clear();
}

// Counts arrivals, not frames: a name adds one when it was absent the frame before. A popup open
// for 300 frames adds 1, and opening it again later adds another.
void FlowWatch::noteCoverage() {
    std::vector<std::string> now = presentNow();
    for (const std::string& name : now) {
        if (!std::binary_search(m_present.begin(), m_present.end(), name)) {
            ++m_coverage[name];
        }
    }
    m_present = std::move(now);
}

// Meant to run once per frame, since all limits but quietTaps are in frames. The first limit
// passed is returned at once, and the checks after it are not updated in that frame.
std::optional<std::string> FlowWatch::afterFrame() {
    // Comes before the checks, so a frame that ends in a report is still in the coverage.
    noteCoverage();
    engine::Director* director = engine::Director::getInstance();
    // Counts frames in a row and starts again at 0 when the condition breaks. With a limit of 60
    // the 61st frame is the first to report, and later ones go on reporting while the condition
    // lasts.
    auto over = [](long& frames, int limit, bool counting) {
        frames = counting ? frames + 1 : 0;
        return frames > limit;
    };
    if (over(m_stoppedFrames, m_limits.stoppedLoopFrames, director->isAnimationStopped())) {
        return "the frame loop stays stopped in the foreground";
    }
    const bool scenes = SceneManager::getInstanceIfExists() != nullptr;
    const BaseScene* scene = scenes ? SceneManager::getScene() : nullptr;
    // A switch is under way while the scene manager has no scene or the director still runs
    // another one.
    if (over(m_switchFrames, m_limits.sceneSwitchFrames,
             scenes && (!scene || director->getRunningScene() != scene))) {
        return "a scene switch does not finish";
    }
    if (over(m_lockFrames, m_limits.touchLockFrames, touchLocked())) {
        return "the screen's touch lock stays on";
    }
    const auto run = runInPlay();
    // Needs a value from both frames, so the first frame of a run or after a pause is never still.
    // The gauge is compared exactly, and the smallest movement is enough.
    const bool still = run && m_lastRun && *run == *m_lastRun;
    m_lastRun = run;
    if (over(m_stillRunFrames, m_limits.stillRunFrames, still)) {
        return "a run in play stands still (gauge, score and mode do not change)";
    }
    const Look now = look();
    // Any difference clears both counts. A report needs too many quiet frames and too many taps
    // without effect, so a screen that is merely left alone is not reported. The frame count goes
    // up first in the condition, whatever the number of taps.
    if (!m_last || now != *m_last) {
        m_last = now;
        m_framesSinceChange = 0;
        m_tapsSinceChange = 0;
    } else if (++m_framesSinceChange > m_limits.quietFrames && m_tapsSinceChange > m_limits.quietTaps) {
        return "nothing changed on screen although the buttons were tapped " +
               std::to_string(m_tapsSinceChange) + " times";
    }
    return std::nullopt;
}

std::string FlowWatch::describeState() {
    std::ostringstream out;
    const engine::Director* director = engine::Director::getInstance();
    const bool scenes = SceneManager::getInstanceIfExists() != nullptr;
    out << "scene " << (scenes ? sceneName(SceneManager::getSceneType()) : "-")
        << (scenes && director->getRunningScene() != SceneManager::getScene() ? " (switching)" : "")
        << ", popups [" << popupList() << "]"
        << ", overlay " << director->hasOverlay() << ", loop stopped " << director->isAnimationStopped()
        << ", touch lock " << touchLocked();
    if (const GameManager* manager = GameManager::getInstanceIfExists()) {
        out << ", score " << manager->getScore() << ", paused " << manager->isGamePaused()
            << ", pre-game-over " << manager->isPreGameOver() << ", game over " << manager->isGameOver()
            << ", mode " << manager->getGameMode() << ", boosting " << manager->isBoosting();
    }
    // The view is asked for only when a scene manager exists, and the gauge is left out of the
    // text while there is no time bar.
    if (const GameView* view = scenes ? SceneManager::getGameView() : nullptr; view && view->getTimeBar()) {
        out << ", gauge " << view->getTimeBar()->getTimePoint()
            << (view->getTimeBar()->isStarted() ? " running" : " idle");
    }
    return out.str();
}

std::string FlowWatch::describeCoverage(const std::vector<std::string>& expected) const {
    std::ostringstream out;
    for (const auto& [name, times] : m_coverage) {
        out << "  " << name << ": " << times << "\n";
    }
    std::string missing;
    // Expected names must be spelled exactly as presentNow() builds them, prefix included, such as
    // "scene GAME" or "popup GIFT"; otherwise they are listed as never reached.
    for (const std::string& name : expected) {
        if (!m_coverage.count(name)) {
            missing += " '" + name + "'";
        }
    }
    out << "  never reached:" << (missing.empty() ? " none" : missing) << "\n";
    return out.str();
}

} // namespace reliability
