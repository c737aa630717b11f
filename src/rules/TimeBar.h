#pragma once
// The time gauge at the top of the game screen: the player's remaining time in time points.
// It drains by the current level's rate from the first tap that does not lose, is refilled by
// every hit (the game view calls increaseTimePoint) and, when it reaches zero, tells the game
// manager that the run is lost. Every change of the displayed gauge is reported to one listener
// (the game view connects it to the dark cloud).
// The gauge registers with the game manager when it is made and unregisters when it leaves the
// scene (or dies without having entered one).

#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "rules/GameManager.h"

#include <functional>

class GameManager;

class TimeBar : public engine::Sprite, public GameManagerListener {
public:
    static constexpr const char* kBackgroundPicture = "images/game/TUK_gage_timer_bg.png";
    static constexpr const char* kFillPicture = "images/game/TUK_gage_timer_yellow.png";

    using TimeChangedListener = std::function<void(float timePoint, float ratio)>;

    TimeBar();
    static engine::RefPtr<TimeBar> create();
    // A missing picture leaves the gauge without it (the engine logs the file): the run still
    // needs the clock, so the gauge keeps working undrawn.
    bool init() override;

    void onEnter() override;
    void onExit() override;

    bool isStarted() const { return m_started; }
    void startTimeBar();
    void stopTimeBar();
    // Visible again and back at the first point of a run.
    void reset();
    // Clamped into [0, maxPoint]; anything not above 0 (NaN too) is 0.
    void setTimePoint(float x, bool update);
    void increaseTimePoint(float x);
    float getTimePoint() const { return m_timePoint; }
    // 0 when the configuration has no capacity, so the gauge never shows a NaN.
    float getTimeRatio() const;
    void updateGage();
    engine::ProgressBar* getGage() const { return m_gage.get(); }

    virtual const TimeChangedListener& getOnTimeChangedListener() const { return m_onTimeChangedListener; }
    virtual void setOnTimeChangedListener(TimeChangedListener listener) {
        m_onTimeChangedListener = std::move(listener);
    }

    void update(float dt) override;

    void onGameStart() override;
    void onStartTimer() override;
    void onPreGameOver() override;
    void onContinue() override;

private:
    float maxPoint() const;

    TimeChangedListener m_onTimeChangedListener;
    GameManager* m_gameManager;
    bool m_started = false;
    float m_timePoint = 0.f;
    engine::RefPtr<engine::ProgressBar> m_gage;
};
