/*
 * Holds the state of one run and passes each event of it to the registered listeners. An event
 * operation updates its flags and counters first and broadcasts afterwards, so a listener that
 * asks the manager from inside a handler reads the new state. A run goes from onEnterGame() to
 * onGameStart(), then through score, mode and pause events to onPreGameOver(), which leads either
 * back through onContinue() or on to onGameOver(). onExitGame() drops the state and the listeners
 * together.
 */
#include "rules/GameManager.h"

#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>

GameManager::GameManager() : m_config(GameConfiguration::getInstance()) {}

void GameManager::init() {
    reset();
}

// Silent: no listener hears of it. Listeners and run recorders survive, but the view is dropped
// and has to be set again before a fever can be timed. The level becomes the table's first row, or
// the default row when the table is empty.
void GameManager::reset() {
    m_view = nullptr;
    m_updateLocked = false;
    m_gamePaused = false;
    m_preGameOver = false;
    m_gameOver = false;
    m_gameMode = NORMAL;
    m_boostItem = GiftRewardItem{GiftType::NONE, 0};
    m_boosting = false;
    m_drawCount = 0;
    m_feverModeCount = 0;
    m_continueCount = 0;
    m_levelInfo = m_config->getLevelInfo(1);
    m_score = 0;
    m_ranking = -1;
    m_unlockedCharacters.clear();
}

bool GameManager::isContinuable() const {
    return getScore() >= m_config->getContinueCondition() && getContinueCount() == 0;
}

int GameManager::getPlayCount() const {
    const std::int64_t stored = engine::Settings::getInstance()->getInt(kPlayCountKey, 0);
    // Clamped before the cast from 64 bits: a negative stored count reads as 0, one above the int
    // range as the largest int.
    return static_cast<int>(std::clamp<std::int64_t>(stored, 0, std::numeric_limits<int>::max()));
}

void GameManager::addListener(GameListener* listener) {
    assert(listener && "GameManager::addListener needs a listener");
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) {
        m_listeners.push_back(listener);
    }
}

void GameManager::removeListener(GameListener* listener) {
    std::erase(m_listeners, listener);
}

void GameManager::setRunRecorders(RunStartRecorder onStart, RunEndRecorder onEnd) {
    m_recordRunStart = std::move(onStart);
    m_recordRunEnd = std::move(onEnd);
}

void GameManager::broadcast(const std::function<void(GameListener&)>& handler) {
    // Handlers may add or remove listeners, which would invalidate iterators into the live list.
    // With A, B and C registered, if A removes B, the search below skips B, whose pointer may
    // already dangle, and C is still called. A listener added by a handler first hears the next
    // broadcast.
    const std::vector<GameListener*> snapshot = m_listeners;
    for (GameListener* listener : snapshot) {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) {
            handler(*listener);
        }
    }
}

void GameManager::onEnterGame(GiftRewardItem item) {
    reset();
    // Stored after reset(), which empties the boost item.
    m_boostItem = item;
}

void GameManager::onGameStart() {
    if (m_recordRunStart) {
        m_recordRunStart();
    }
    auto* settings = engine::Settings::getInstance();
    (void)settings->keepAsideUnless(kPlayCountKey, engine::Settings::Kind::Int, "game manager");
    // Saturates at the int range and never lowers a larger stored count.
    if (settings->getInt(kPlayCountKey, 0) < std::numeric_limits<int>::max()) {
        // A stored 41 becomes 42 and a stored -5 becomes 1, since getPlayCount() reads it as 0.
        // The check above keeps the addition inside the int range.
        settings->setInt(kPlayCountKey, getPlayCount() + 1);
    }
    (void)settings->flush();
    m_updateLocked = false;
    m_gamePaused = false;
    onNormalMode();
    broadcast([](GameListener& l) { l.onGameStart(); });
    // Announced last, so that what listeners reset on game start cannot undo the boost. After
    // onGameRestart() the item is already empty, and the run starts without one.
    if (hasBoostItem()) {
        onBoostStart();
    }
}

void GameManager::onGameRestart() {
    reset();
    broadcast([](GameListener& l) { l.onGameRestart(); });
    onGameStart();
}

void GameManager::onGamePause() {
    if (m_gamePaused) {
        return;
    }
    m_gamePaused = true;
    m_updateLocked = true;
    broadcast([](GameListener& l) { l.onGamePause(); });
}

void GameManager::onGameResume(bool force) {
    if (!force && !m_gamePaused) {
        return;
    }
    m_gamePaused = false;
    m_updateLocked = false;
    broadcast([](GameListener& l) { l.onGameResume(); });
}

void GameManager::onStartTimer() {
    broadcast([](GameListener& l) { l.onStartTimer(); });
}

void GameManager::setScore(int value) {
    value = std::min(value, m_config->getMaxScore());
    const int previousLevel = m_levelInfo.level;
    m_score = value;
    // The last row whose beginRange is not above the score wins, so the rows must be in ascending
    // order. With rows beginning at 0, 10 and 30, a score of 25 ends on the second. If no row
    // matches, the level stays as it was; a jump over several levels is announced once.
    for (const LevelInfo& row : m_config->levelInfos()) {
        if (row.beginRange <= m_score) {
            m_levelInfo = row;
        }
    }
    if (m_levelInfo.level != previousLevel) {
        onLevelChanged();
    }
}

void GameManager::onLevelChanged() {
    const LevelInfo level = m_levelInfo;
    broadcast([&level](GameListener& l) { l.onLevelChanged(level); });
}

void GameManager::onDrawBlock() {
    ++m_drawCount;
    broadcast([](GameListener& l) { l.onDrawBlock(); });
}

void GameManager::onGameModeChanged(GameMode mode) {
    m_gameMode = mode;
    broadcast([mode](GameListener& l) { l.onGameModeChanged(mode); });
}

void GameManager::onNormalMode() {
    onGameModeChanged(NORMAL);
}

void GameManager::onFeverMode() {
    ++m_feverModeCount;
    onGameModeChanged(FEVER);
    const float d = m_config->feverInfo().duration;
    if (!m_view) {
        // Without a play field there is no scheduler to end the fever on; the mode stays
        // FEVER until a continue or the next reset.
        engine::Log::warning("game manager: fever mode without a view, its end is not scheduled");
        return;
    }
    m_view->scheduleOnce([this](float) { onNormalMode(); }, d, kFeverEndKey);
    // With a duration of 5 seconds the alert comes at 4 and the return to normal mode at 5.
    m_view->scheduleOnce([this](float) { onPreFeverModeEnd(); }, d - 1.f, kFeverEndAlertKey);
}

void GameManager::onPreFeverModeEnd() {
    broadcast([](GameListener& l) { l.onPreFeverModeEnd(); });
}

void GameManager::onLastFeverBlockHit() {
    broadcast([](GameListener& l) { l.onLastFeverBlockHit(); });
}

void GameManager::onBoostStart() {
    m_boosting = true;
    broadcast([](GameListener& l) { l.onBoostStart(); });
}

void GameManager::onBoostEnd() {
    m_boosting = false;
    broadcast([](GameListener& l) { l.onBoostEnd(); });
}

void GameManager::onPreGameOver() {
    m_preGameOver = true;
    // Otherwise the fever could run out while the run waits for a continue. The mode therefore
    // stays FEVER here, and onContinue() has to switch it back itself.
    if (m_view) {
        m_view->unschedule(kFeverEndKey);
        m_view->unschedule(kFeverEndAlertKey);
    }
    broadcast([](GameListener& l) { l.onPreGameOver(); });
}

void GameManager::onContinue() {
    ++m_continueCount;
    m_preGameOver = false;
    if (m_gameMode == FEVER) {
        onNormalMode();
    }
    broadcast([](GameListener& l) { l.onContinue(); });
}

void GameManager::onGameOver() {
    // A second call must not record the run again.
    if (m_gameOver) {
        return;
    }
    m_preGameOver = false;
    m_gameOver = true;
    m_updateLocked = true;
    // Recorded before the broadcast, so listeners can already read the ranking and the unlocked
    // characters.
    if (m_recordRunEnd) {
        RunEndRecord record = m_recordRunEnd();
        m_ranking = record.ranking;
        m_unlockedCharacters = std::move(record.unlockedCharacters);
    }
    broadcast([](GameListener& l) { l.onGameOver(); });
}

void GameManager::onGameEnd() {
    onGamePause();
    broadcast([](GameListener& l) { l.onGameEnd(); });
}

void GameManager::onExitGame() {
    // The pause is broadcast while the listeners are still registered; reset() then clears the
    // pause flag and the update lock again.
    onGamePause();
    reset();
    m_listeners.clear();
}
