#pragma once
// The result of a run: a big panel with the tombstone title, the run's score in big yellow
// digits and the top three of the local ranking, the row holding this score blinking in gold.
// The panel slides down from above the screen; the first time it arrives it plays the game
// over tune and goes back to the main music five seconds later (cancelled if it leaves first).
// The back key offers to quit the game.

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "popups/BasePopup.h"
#include "popups/RecordRowView.h"

#include <vector>

class GameOverPopup : public BasePopup {
public:
    static constexpr float SLIDE_IN_DURATION = 0.3f;
    static constexpr float SLIDE_OUT_DURATION = 0.3f;
    static constexpr int kTopCount = 3;
    static constexpr float kMainMusicDelay = 5.f;
    static constexpr const char* kPlayBgmKey = "SCHEDULER_PLAY_BGM";
    static constexpr const char* kGameOverMusic = "sounds/game_over.mp3";

    static engine::RefPtr<GameOverPopup> create(int score);

    virtual bool isFirstEnterAction() const { return m_firstEnterAction; }
    virtual void setFirstEnterAction(bool first) { m_firstEnterAction = first; }

    void initContentView() override;
    void onEnter() override;
    void runEnterAction(OnFinished callback) override;
    void runExitAction(OnFinished callback) override;
    void runEnterAction(float duration, OnFinished callback) override;
    void runExitAction(float duration, OnFinished callback) override;
    void onEnterActionFinished() override;
    bool onBackKeyReleased() override;

    int getScore() const { return m_score; }
    engine::Sprite* getBg() const { return m_bg; }
    engine::Label* getScoreLabel() const { return m_scoreLabel; }
    const std::vector<RecordRowView*>& getRows() const { return m_rows; }

protected:
    explicit GameOverPopup(int score) : BasePopup(PopupType::GAME_OVER), m_score(score) {}

private:
    bool m_firstEnterAction = true;
    int m_score;
    // Children of the content view.
    engine::Sprite* m_bg = nullptr;
    engine::Label* m_scoreLabel = nullptr;
    std::vector<RecordRowView*> m_rows;
};
