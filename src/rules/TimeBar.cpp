/*
 * Keeps the remaining time as a number of points and mirrors it in a progress bar. Each frame
 * update() takes off points at the level's rate; changes go through setTimePoint, which clamps,
 * stores and, if asked, redraws and reports. Game manager events drive the rest: onStartTimer
 * schedules the per-frame update and onPreGameOver ends it.
 */
#include "rules/TimeBar.h"

#include "rules/GameManager.h"

TimeBar::TimeBar() : m_gameManager(GameManager::getInstance()) {}

engine::RefPtr<TimeBar> TimeBar::create() {
    return engine::createObject<TimeBar>();
}

bool TimeBar::init() {
    if (!Sprite::init()) {
        return false;
    }
    (void)setTexture(kBackgroundPicture);

    engine::RefPtr<engine::Sprite> fill = engine::Sprite::create(kFillPicture);
    if (!fill) {
        fill = engine::Sprite::create();
    }
    m_gage = engine::ProgressBar::create(fill);
    if (!m_gage) {
        return false;
    }
    m_gage->setType(engine::ProgressBar::Type::Bar);
    m_gage->setMidpoint({0.f, 0.5f});
    m_gage->setBarChangeRate({1.f, 0.f});
    m_gage->setAnchorPoint({0.5f, 0.5f});
    const engine::Size size = getContentSize();
    m_gage->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(m_gage);

    // Needs m_gage, which updateGage() uses without a null check. Listening starts last, so no
    // game event can reach a half-built gauge.
    reset();
    startListening();
    return true;
}

void TimeBar::onEnter() {
    Sprite::onEnter();
    if (m_gameManager->hasBoostItem()) {
        setTimePoint(maxPoint(), true);
    }
}

void TimeBar::onExit() {
    stopListening();
    Sprite::onExit();
}

float TimeBar::maxPoint() const {
    return m_gameManager->getConfig()->getTimeInfo().maxPoint;
}

void TimeBar::startTimeBar() {
    if (!m_started) {
        m_started = true;
        scheduleUpdate();
    }
}

void TimeBar::stopTimeBar() {
    m_started = false;
    unscheduleUpdate();
}

void TimeBar::reset() {
    setVisible(true);
    setTimePoint(m_gameManager->getConfig()->getTimeInfo().firstPoint, true);
}

void TimeBar::setTimePoint(float x, bool update) {
    const float max = maxPoint();
    // Written as a negation because every comparison with NaN is false: "x <= 0" would let NaN
    // through into m_timePoint.
    if (!(x > 0.f)) {
        x = 0.f;
    } else if (x >= max) {
        x = max;
    }
    m_timePoint = x;
    if (update) {
        updateGage();
    }
}

void TimeBar::increaseTimePoint(float x) {
    setTimePoint(m_timePoint + x, true);
}

float TimeBar::getTimeRatio() const {
    const float max = maxPoint();
    return max > 0.f ? m_timePoint / max : 0.f;
}

void TimeBar::updateGage() {
    const float ratio = getTimeRatio();
    m_gage->setPercentage(ratio * 100.f);
    if (m_onTimeChangedListener) {
        m_onTimeChangedListener(m_timePoint, ratio);
    }
}

void TimeBar::update(float dt) {
    const LevelInfo level = m_gameManager->getLevelInfo();
    // The clamp stores exactly 0, which makes the equality test below reliable: 1 point left at 20
    // per second and a dt of 0.1 gives -1, stored as 0.
    setTimePoint(m_timePoint - dt * level.decreasePointPerSec, true);
    if (m_timePoint == 0.f) {
        // The broadcast reaches this gauge, which stops: the run is lost once.
        m_gameManager->onPreGameOver();
    }
}

void TimeBar::onGameStart() {
    reset();
    if (m_gameManager->hasBoostItem()) {
        setTimePoint(maxPoint(), true);
    }
}

void TimeBar::onStartTimer() {
    startTimeBar();
}

void TimeBar::onPreGameOver() {
    setVisible(false);
    stopTimeBar();
}

void TimeBar::onContinue() {
    // Makes the gauge visible again; its first point is then replaced by the continue point. The
    // clock itself waits for onStartTimer.
    reset();
    setTimePoint(m_gameManager->getConfig()->getTimeInfo().continuePoint, true);
}
