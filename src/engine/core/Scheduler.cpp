#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
// Float sums of 1/60 s steps drift by a few ulps; a timer that is due within this margin fires,
// so a 0.1 s timer fires on the 6th frame, not the 7th.
constexpr float kTimeEpsilon = 1e-4f;
// Enough for the few keyed timers a screen keeps re-arming.
constexpr std::size_t kMaxFreeTimers = 16;
} // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(const void* target, int priority, Callback callback, bool paused) {
    unscheduleUpdate(target);
    auto entry = std::make_shared<Update>();
    entry->target = target;
    entry->priority = priority;
    entry->callback = std::move(callback);
    auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                                [](int p, const std::shared_ptr<Update>& u) { return p < u->priority; });
    m_updates.insert(pos, std::move(entry));
    if (paused) {
        pauseTarget(target);
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto it = m_updates.begin(); it != m_updates.end(); ++it) {
        if ((*it)->target == target) {
            (*it)->cancelled = true;
            m_updates.erase(it);
            return;
        }
    }
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return std::any_of(m_updates.begin(), m_updates.end(),
                       [target](const std::shared_ptr<Update>& u) { return u->target == target; });
}

std::shared_ptr<Scheduler::Timer> Scheduler::findTimer(const void* target, const std::string& key) const {
    for (const auto& t : m_timers) {
        if (t->target == target && t->key == key) {
            return t;
        }
    }
    return nullptr;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    std::shared_ptr<Timer> timer = findTimer(target, key);
    if (!timer) {
        auto reusable = std::find_if(m_freeTimers.begin(), m_freeTimers.end(),
                                     [](const std::shared_ptr<Timer>& t) { return t.use_count() == 1; });
        if (reusable != m_freeTimers.end()) {
            timer = std::move(*reusable);
            m_freeTimers.erase(reusable);
            timer->cancelled = false;
        } else {
            timer = std::make_shared<Timer>();
        }
        timer->target = target;
        timer->key.assign(key);
        m_timers.push_back(timer);
    }
    timer->callback = std::move(callback);
    timer->interval = std::max(0.f, interval);
    timer->delay = std::max(0.f, delay);
    timer->repeat = repeat;
    timer->timesExecuted = 0;
    timer->elapsed = 0.f;
    timer->useDelay = delay > 0.f;
    timer->addedInFrame = m_inUpdate ? m_frame : m_frame - 1;
    if (paused) {
        pauseTarget(target);
    }
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if ((*it)->target == target && (*it)->key == key) {
            std::shared_ptr<Timer> timer = std::move(*it);
            timer->cancelled = true;
            m_timers.erase(it);
            // Released last: its captures may unschedule other timers as they go.
            Callback released;
            released.swap(timer->callback);
            if (m_freeTimers.size() < kMaxFreeTimers) {
                m_freeTimers.push_back(std::move(timer));
            }
            return;
        }
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    std::erase_if(m_timers, [target](const std::shared_ptr<Timer>& t) {
        if (t->target == target) {
            t->cancelled = true;
            return true;
        }
        return false;
    });
    unscheduleUpdate(target);
    m_pausedTargets.erase(target);
}

void Scheduler::unscheduleAll() {
    for (auto& t : m_timers) {
        t->cancelled = true;
    }
    for (auto& u : m_updates) {
        u->cancelled = true;
    }
    m_timers.clear();
    m_updates.clear();
    m_pausedTargets.clear();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::pauseTarget(const void* target) {
    m_pausedTargets.insert(target);
}
void Scheduler::resumeTarget(const void* target) {
    m_pausedTargets.erase(target);
}
bool Scheduler::isTargetPaused(const void* target) const {
    return m_pausedTargets.count(target) != 0;
}

void Scheduler::performInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m_postedMutex);
    m_posted.push_back(std::move(fn));
}

void Scheduler::runPostedFunctions() {
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard<std::mutex> lock(m_postedMutex);
        posted.swap(m_posted);
    }
    for (auto& fn : posted) {
        if (fn) {
            fn();
        }
    }
}

void Scheduler::tick(Timer& timer, float dt) {
    timer.elapsed += dt;
    if (timer.useDelay) {
        if (timer.elapsed + kTimeEpsilon < timer.delay) {
            return;
        }
        timer.elapsed -= timer.delay;
        timer.useDelay = false;
    } else if (timer.elapsed + kTimeEpsilon < timer.interval) {
        return;
    } else {
        timer.elapsed = timer.interval > 0.f ? timer.elapsed - timer.interval : 0.f;
    }
    if (timer.elapsed < 0.f) {
        timer.elapsed = 0.f;
    }
    const bool last = timer.repeat != kRepeatForever && timer.timesExecuted >= timer.repeat;
    // The callback may replace or cancel this timer, so it runs from a copy; the last run takes
    // the timer's own, which the timer gives up anyway.
    Callback callback;
    if (last) {
        callback.swap(timer.callback);
    } else {
        callback = timer.callback;
    }
    ++timer.timesExecuted;
    if (last) {
        unschedule(std::string(timer.key), timer.target);
    }
    if (callback) {
        callback(timer.interval > 0.f ? timer.interval : dt);
    }
}

void Scheduler::update(float dt) {
    assert(!m_inUpdate && "Scheduler::update is not re-entrant");
    dt *= m_timeScale;
    m_inUpdate = true;
    const std::uint64_t frame = m_frame;

    // The frame walks snapshots kept in members, so a steady frame allocates nothing; they are
    // emptied afterwards so that a cancelled timer is not held past the frame.
    auto& updates = m_updateSnapshot;
    updates.assign(m_updates.begin(), m_updates.end());
    for (const auto& u : updates) {
        if (!u->cancelled && !isTargetPaused(u->target) && u->callback) {
            Callback callback = u->callback;
            callback(dt);
        }
    }

    auto& timers = m_timerSnapshot;
    timers.assign(m_timers.begin(), m_timers.end());
    for (const auto& t : timers) {
        if (t->cancelled || t->addedInFrame >= frame || isTargetPaused(t->target)) {
            continue;
        }
        tick(*t, dt);
    }
    updates.clear();
    timers.clear();

    ++m_frame;
    m_inUpdate = false;
}

} // namespace engine
