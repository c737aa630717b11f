/*
 * Keeps the time for instant and interval actions: a start resets the progress, steps take in dt,
 * and an interval step turns the elapsed time into a fraction for update().
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {
namespace {
// See ActionInterval: tolerate the float drift of summed 1/60 s steps.
constexpr float kTimeEpsilon = 1e-4f;
} // namespace

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

// m_originalTarget stays, since ActionManager::removeAction() looks the action up by it.
void Action::stop() { m_target = nullptr; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
    m_excess = 0.f;
}

void ActionInstant::step(float dt) {
    m_done = true;
    m_excess = dt;
    execute();
}

bool ActionInterval::initWithDuration(float duration) {
    m_duration = std::max(0.f, duration);
    m_elapsed = 0.f;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.f;
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    float t = 1.f;
    // The same test as in isDone(), so the finishing step passes exactly 1: for a duration of
    // 0.05, a sum of 0.04999 already counts as the end.
    if (m_duration > 0.f && m_elapsed + kTimeEpsilon < m_duration) {
        t = std::clamp(m_elapsed / m_duration, 0.f, 1.f);
    }
    update(t);
}

bool ActionInterval::isDone() const { return m_elapsed + kTimeEpsilon >= m_duration; }

} // namespace engine
