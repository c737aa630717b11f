#include "engine/actions/CompositeActions.h"

#include <cassert>

namespace engine {
namespace {

enum class PartStep { Playing, Finished, Interrupted };

// Steps the part of a composite that is playing now, starting it first when its turn has just
// come. On Finished, `dt` holds what was left of the step for the next part. Interrupted means
// the composite was stopped or restarted from inside the part (a call that stops the node's
// actions or removes the node): the composite must then touch nothing more in this step.
PartStep stepPart(Node* target, FiniteTimeAction& part, bool& started, float& dt) {
    if (!started) {
        started = true;
        part.startWithTarget(target);
    }
    part.step(dt);
    if (!started) {
        return PartStep::Interrupted; // the owner's stop() or startWithTarget() cleared it
    }
    if (!part.isDone()) {
        return PartStep::Playing;
    }
    dt = part.getExcessTime();
    started = false;
    part.stop();
    return PartStep::Finished;
}

void stopPart(FiniteTimeAction* part, bool& started) {
    if (started) {
        started = false;
        part->stop();
    }
}

RefPtr<FiniteTimeAction> cloneOf(const FiniteTimeAction& action) {
    return staticRefCast<FiniteTimeAction>(action.clone());
}

} // namespace

// --- Sequence ---------------------------------------------------------------------------------

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    return createObject<Sequence>(std::move(actions));
}

bool Sequence::init(std::vector<RefPtr<FiniteTimeAction>> actions) {
    // The given storage is kept (no second vector for every sequence built).
    m_actions = std::move(actions);
    std::erase_if(m_actions, [](const RefPtr<FiniteTimeAction>& a) {
        assert(a && "Sequence: null part");
        return !a;
    });
    m_duration = 0.f;
    for (const auto& a : m_actions) {
        m_duration += a->getDuration();
    }
    return true;
}

RefPtr<Action> Sequence::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    copies.reserve(m_actions.size());
    for (const auto& a : m_actions) {
        copies.push_back(cloneOf(*a));
    }
    return withSameTag(Sequence::create(std::move(copies)));
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_index = 0;
    m_partStarted = false;
    m_excess = 0.f;
}

void Sequence::stop() {
    if (m_index < m_actions.size()) {
        stopPart(m_actions[m_index].get(), m_partStarted);
    }
    FiniteTimeAction::stop();
}

void Sequence::step(float dt) {
    while (m_index < m_actions.size()) {
        switch (stepPart(m_target, *m_actions[m_index], m_partStarted, dt)) {
        case PartStep::Playing:
        case PartStep::Interrupted:
            return;
        case PartStep::Finished:
            ++m_index;
            break;
        }
    }
    m_excess = dt;
}

// --- Repeat -----------------------------------------------------------------------------------

RefPtr<Repeat> Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createObject<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    assert(action && "Repeat: null action");
    if (!action) {
        return false;
    }
    m_inner = action;
    m_times = times;
    m_duration = action->getDuration() * static_cast<float>(times);
    return true;
}

RefPtr<Action> Repeat::clone() const {
    return withSameTag(Repeat::create(cloneOf(*m_inner), m_times));
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_count = 0;
    m_partStarted = false;
    m_excess = 0.f;
}

void Repeat::stop() {
    stopPart(m_inner.get(), m_partStarted);
    FiniteTimeAction::stop();
}

void Repeat::step(float dt) {
    while (m_count < m_times) {
        switch (stepPart(m_target, *m_inner, m_partStarted, dt)) {
        case PartStep::Playing:
        case PartStep::Interrupted:
            return;
        case PartStep::Finished:
            ++m_count;
            break;
        }
    }
    m_excess = dt;
}

// --- RepeatForever ----------------------------------------------------------------------------

RefPtr<RepeatForever> RepeatForever::create(FiniteTimeAction* action) {
    return createObject<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    assert(action && "RepeatForever: null action");
    if (!action) {
        return false;
    }
    m_inner = action;
    return true;
}

RefPtr<Action> RepeatForever::clone() const {
    return withSameTag(RepeatForever::create(cloneOf(*m_inner)));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_partStarted = false;
}

void RepeatForever::stop() {
    stopPart(m_inner.get(), m_partStarted);
    Action::stop();
}

void RepeatForever::step(float dt) {
    for (;;) {
        if (stepPart(m_target, *m_inner, m_partStarted, dt) != PartStep::Finished) {
            return;
        }
        if (m_inner->getDuration() <= 0.f) {
            return; // a lap of no length: one per frame, not endlessly in this one
        }
    }
}

} // namespace engine
