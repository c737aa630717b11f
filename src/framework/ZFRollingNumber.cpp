/*
 * Drives a digit-by-digit number display with two scheduler timers. init splits the number into
 * characters stored units first, and startWithTarget resets the progress and starts the timers.
 * onRolling randomises the positions from m_settledCount upwards, onStopTick fixes the next one,
 * and onRollingFinished puts every position on its target. Each change goes out through report().
 */
#include "framework/ZFRollingNumber.h"

#include "engine/core/Director.h"
#include "engine/platform/Random.h"
#include "framework/ZFStringUtils.h"

#include <algorithm>

using engine::RefPtr;

namespace zanfir {

RefPtr<ZFRollingNumber> ZFRollingNumber::create(OnRollingListener listener, int number, float stopInterval,
                                                float rollingInterval) {
    RefPtr<ZFRollingNumber> action(new ZFRollingNumber());
    if (!action->init(std::move(listener), number, stopInterval, rollingInterval)) {
        return nullptr;
    }
    return action;
}

// The timer callbacks hold a bare pointer to this action, so they must be gone before it is.
ZFRollingNumber::~ZFRollingNumber() {
    cancelTimers();
}

bool ZFRollingNumber::init(OnRollingListener listener, int number, float stopInterval,
                           float rollingInterval) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // intervals.
    if (!(stopInterval > 0.f) || !(rollingInterval > 0.f)) {
        return false;
    }
    m_onRollingListener = std::move(listener);
    m_number = number;
    m_stopInterval = stopInterval;
    m_rollingInterval = rollingInterval;
    m_targetDigits = ZFStringUtils::toArray(std::to_string(number));
    // For -42 the order becomes "2", "4", "-". Index 0 settles first, and with a stop interval of
    // 0.5 the action lasts 1.5 seconds.
    std::reverse(m_targetDigits.begin(), m_targetDigits.end());
    m_digits = m_targetDigits;
    m_settledCount = 0;
    return initWithDuration(static_cast<float>(m_targetDigits.size()) * stopInterval);
}

RefPtr<engine::Action> ZFRollingNumber::clone() const {
    return withSameTag(create(m_onRollingListener, m_number, m_stopInterval, m_rollingInterval));
}

void ZFRollingNumber::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    // Undoes the progress of an earlier run, so the same action can be started again.
    m_digits = m_targetDigits;
    m_settledCount = 0;
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->schedule([this](float) { onRolling(); }, this, m_rollingInterval, false, kRollingKey);
    scheduler->schedule([this](float) { onStopTick(); }, this, m_stopInterval, false, kStopKey);
}

void ZFRollingNumber::stop() {
    onRollingFinished();
    ActionInterval::stop();
}

void ZFRollingNumber::onRolling() {
    if (isRollingFinished()) {
        return;
    }
    engine::Random* random = engine::Random::getInstance();
    // Settled positions are left alone. An unsettled minus sign also shows a random digit, so -42
    // with one settled position may read "732".
    for (std::size_t i = static_cast<std::size_t>(m_settledCount); i < m_digits.size(); ++i) {
        m_digits[i] = std::to_string(random->nextInt(0, 9));
    }
    report();
}

void ZFRollingNumber::onStopTick() {
    if (isRollingFinished()) {
        return;
    }
    m_digits[static_cast<std::size_t>(m_settledCount)] =
        m_targetDigits[static_cast<std::size_t>(m_settledCount)];
    ++m_settledCount;
    report();
    if (isRollingFinished()) {
        onRollingFinished();
    }
}

// Timers go first and the state is complete before the report, so a listener asking
// isRollingFinished() gets true. It reports even when all positions had already settled.
void ZFRollingNumber::onRollingFinished() {
    cancelTimers();
    m_digits = m_targetDigits;
    m_settledCount = static_cast<int>(m_targetDigits.size());
    report();
}

void ZFRollingNumber::cancelTimers() {
    // Asks for an existing director only, so destroying an action late in shutdown does not create
    // a new one.
    if (engine::Director* director = engine::Director::getInstanceIfExists()) {
        director->getScheduler()->unschedule(kRollingKey, this);
        director->getScheduler()->unschedule(kStopKey, this);
    }
}

void ZFRollingNumber::report() const {
    if (!m_onRollingListener) {
        return;
    }
    std::string text;
    // Walks backwards because the units come first in storage but last in the text.
    for (auto it = m_digits.rbegin(); it != m_digits.rend(); ++it) {
        text += *it;
    }
    m_onRollingListener(text);
}

} // namespace zanfir
