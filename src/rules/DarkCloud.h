#pragma once
// The dark cloud that warns of running out of time. It hangs above the screen while the time
// gauge is at least half full and sinks towards the play field, growing darker, as the gauge
// empties; the dead line fades in below 0.35 of the gauge and out above 0.4. The cloud follows a
// falling gauge at once but climbs back only gradually after a refill. It changes nothing in the
// rules. The game view hands it the time gauge and feeds it the gauge's ratio (updateCloud).
// The cloud registers with the game manager when it is made and unregisters when it leaves the
// scene (or dies without having entered one). The time gauge is not owned.

#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/spine/SkeletonAnimation.h"
#include "rules/GameManager.h"

class GameManager;
class TimeBar;

class DarkCloud : public engine::Node, public GameManagerListener {
public:
    static constexpr const char* kCloudSkeleton = "anims/cloud_dark.json";
    static constexpr const char* kCloudAnimation = "run";
    static constexpr const char* kDeadLinePicture = "images/game/TUK_line_die.png";
    static constexpr const char* kPositionLockedKey = "SCHEDULER_POSITION_LOCKED";
    static constexpr const char* kPositionUnlockedKey = "SCHEDULER_POSITION_UNLOCKED";
    static constexpr int kDeadLineFadeTag = 1000;
    // Heights above the window's centre.
    static constexpr float kTopOffset = 1100.f;
    static constexpr float kBottomOffset = 293.f;
    static constexpr float kDeadLineOffset = -138.f;

    DarkCloud();
    static engine::RefPtr<DarkCloud> create();
    // A missing skeleton or picture leaves that part empty (the engine logs the file).
    bool init() override;
    void onExit() override;

    virtual TimeBar* getTimeBar() const { return m_timeBar; }
    virtual void setTimeBar(TimeBar* timeBar) { m_timeBar = timeBar; }

    void reset();
    // t: the time gauge's ratio, 0 to 1. `force` puts the cloud at its height at once.
    void updateCloud(float t, bool force);
    // r: the cloud's share of its travel, 0 at the bottom, 1 at the top.
    float getCloudPosition(float r) const;
    void updateCloudPosition(float r, bool force);
    float getCloudOpacity(float r) const;
    void updateCloudOpacity(float r);
    void updateDeadLine(float t);
    void update(float dt) override;

    float getTop() const { return m_top; }
    float getBottom() const { return m_bottom; }
    // The smallest climb worth following: a twentieth of the travel.
    float getRiseGap() const { return (m_top - m_bottom) / 20.f; }
    float getTargetY() const { return m_targetY; }
    bool isPositionLocked() const { return m_positionLocked; }
    engine::SkeletonAnimation* getCloud() const { return m_cloud.get(); }
    engine::Sprite* getDeadLine() const { return m_deadLine.get(); }

    void onGameStart() override;
    void onContinue() override;
    void onStartTimer() override;

private:
    void unlockPosition();

    GameManager* m_gameManager;
    TimeBar* m_timeBar = nullptr;
    bool m_positionLocked = false;
    float m_targetY = 0.f;
    engine::RefPtr<engine::SkeletonAnimation> m_cloud;
    engine::RefPtr<engine::Sprite> m_deadLine;
    float m_top = 0.f;
    float m_bottom = 0.f;
};
