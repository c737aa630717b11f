#pragma once
// The state of the current run (flags, mode, score, level, counters, the boost item) and the
// broadcasts that tell every registered GameListener what happens in it, in registration order.
// The game view, the time gauge, the fighter and the column report play through the event
// operations; the game scene drives the run's start, pause, continue and end.
// The fever timers run on the view's scheduler, so they pause and die with the play field.
// Listeners are not owned: a listener must outlive its registration. The view is not owned either.

#include "engine/base/SelfRemovingListener.h"
#include "engine/base/Singleton.h"
#include "player/Character.h"
#include "rules/GameConfiguration.h"
#include "rules/GameListener.h"
#include "rules/GameMode.h"
#include "rules/GiftRewardItem.h"

#include <functional>
#include <vector>

namespace engine {
class Node;
}

class GameManager final : public engine::Singleton<GameManager> {
    friend class engine::Singleton<GameManager>;

public:
    // Runs started, counted at each start; a count stored as another kind than an integer is kept
    // aside (Settings::keepAsideUnless) before counting starts again.
    static constexpr const char* kPlayCountKey = "PLAY_COUNT";
    static constexpr const char* kFeverEndKey = "GM_SCHEDULER_FEVER_END";
    static constexpr const char* kFeverEndAlertKey = "GM_SCHEDULER_FEVER_END_ALERT";

    void init();
    void reset();

    virtual GameConfiguration* getConfig() const { return m_config; }
    // The play field of the game scene (the node the fever timers are scheduled on).
    virtual engine::Node* getView() const { return m_view; }
    virtual void setView(engine::Node* view) { m_view = view; }
    virtual bool isUpdateLocked() const { return m_updateLocked; }
    virtual void setUpdateLocked(bool locked) { m_updateLocked = locked; }
    virtual bool isGamePaused() const { return m_gamePaused; }
    virtual void setGamePaused(bool paused) { m_gamePaused = paused; }
    virtual bool isPreGameOver() const { return m_preGameOver; }
    virtual void setPreGameOver(bool value) { m_preGameOver = value; }
    virtual bool isGameOver() const { return m_gameOver; }
    virtual void setGameOver(bool value) { m_gameOver = value; }
    virtual GameMode getGameMode() const { return m_gameMode; }
    virtual GiftRewardItem getBoostItem() const { return m_boostItem; }
    virtual bool isBoosting() const { return m_boosting; }
    virtual int getDrawCount() const { return m_drawCount; }
    virtual int getFeverModeCount() const { return m_feverModeCount; }
    virtual int getContinueCount() const { return m_continueCount; }
    virtual LevelInfo getLevelInfo() const { return m_levelInfo; }
    virtual void setLevelInfo(const LevelInfo& info) { m_levelInfo = info; }
    virtual int getScore() const { return m_score; }
    virtual int getRanking() const { return m_ranking; }
    // The characters this run's end unlocked, in unlock order; emptied by reset().
    virtual std::vector<Character> getUnlockedCharacters() const { return m_unlockedCharacters; }

    bool hasBoostItem() const { return m_boostItem.amount > 0; }
    bool isContinuable() const;
    bool isNewRecord() const { return m_ranking != -1; }
    int getPlayCount() const;

    // A listener already registered is not added twice; removing an unknown one does nothing.
    void addListener(GameListener* listener);
    void removeListener(GameListener* listener);
    std::size_t getListenerCount() const { return m_listeners.size(); }

    // The two record points of a run (analytics, character statistics, ranking, best score,
    // leaderboard; see RunRecords). The run-end hook returns the place in the local ranking (-1
    // when the run does not enter it) and the characters the run unlocked.
    struct RunEndRecord {
        int ranking = -1;
        std::vector<Character> unlockedCharacters;
    };
    using RunStartRecorder = std::function<void()>;
    using RunEndRecorder = std::function<RunEndRecord()>;
    void setRunRecorders(RunStartRecorder onStart, RunEndRecorder onEnd);

    void onEnterGame(GiftRewardItem item);
    void onGameStart();
    void onGameRestart();
    void onGamePause();
    void onGameResume(bool force);
    void onStartTimer();
    void setScore(int value);
    void addScore(int n) { setScore(m_score + n); }
    void onLevelChanged();
    void onDrawBlock();
    void onGameModeChanged(GameMode mode);
    void onNormalMode();
    void onFeverMode();
    void onPreFeverModeEnd();
    void onLastFeverBlockHit();
    void onBoostStart();
    void onBoostEnd();
    void onPreGameOver();
    void onContinue();
    void onGameOver();
    void onGameEnd();
    void onExitGame();

private:
    GameManager();
    ~GameManager() = default;
    // Calls `handler` on a snapshot of the listeners, skipping any removed meanwhile.
    void broadcast(const std::function<void(GameListener&)>& handler);

    GameConfiguration* m_config;
    engine::Node* m_view = nullptr;
    bool m_updateLocked = false;
    bool m_gamePaused = false;
    bool m_preGameOver = false;
    bool m_gameOver = false;
    GameMode m_gameMode = NORMAL;
    GiftRewardItem m_boostItem;
    bool m_boosting = false;
    int m_drawCount = 0;
    int m_feverModeCount = 0;
    int m_continueCount = 0;
    LevelInfo m_levelInfo;
    int m_score = 0;
    int m_ranking = -1;
    std::vector<Character> m_unlockedCharacters;
    std::vector<GameListener*> m_listeners;
    RunStartRecorder m_recordRunStart;
    RunEndRecorder m_recordRunEnd;
};

// The base of the objects of a run that hear the game manager: they register with
// startListening() and leave by themselves (stopListening() on exit, or when destroyed).
using GameManagerListener = engine::SelfRemovingListener<GameManager, GameListener>;
