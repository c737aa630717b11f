/*
 * Holds updates and timers in two ordered lists of shared entries, with a map from target address
 * pointing into both: scheduling and cancelling go through the map, frames through the lists.
 * update() snapshots the live entries, calls the updates, then passes each timer to tick(), which
 * decides whether it is due. Cancelling marks an entry and leaves a gap that compact() squeezes
 * out later, while retired timers and map nodes are kept for reuse. Only the posted functions are
 * guarded by a lock, so the rest must be called from one thread.
 */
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
    Target& owner = targetFor(target);
    owner.update = entry.get();
    // The entry takes the target's present state, so `paused` = false does not wake a paused
    // target, while true pauses the target's timers as well.
    entry->paused = owner.paused;
    // Cancelled entries keep their priority, so the order stays sorted with them in it.
    auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                                [](int p, const std::shared_ptr<Update>& u) { return p < u->priority; });
    // upper_bound lands after equal priorities: a new 0 among 0, 0, 5 goes in at index 2, which
    // keeps arrival order.
    m_updates.insert(pos, std::move(entry));
    if (paused) {
        pauseTarget(target);
    }
}

// The caller clears the target's pointer to the update first, since compact() may drop the last
// reference to it. The callback is destroyed on return, once the lists are consistent.
void Scheduler::cancelUpdate(Update& update) {
    update.cancelled = true;
    ++m_cancelledUpdates;
    // A frame that runs this update walks a copy of the callback.
    Callback released;
    released.swap(update.callback);
    compact();
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = m_targets.find(target);
    if (it == m_targets.end() || !it->second.update) {
        return;
    }
    Update* update = it->second.update;
    // The map entry stays even when nothing is left in it, so a paused target remains paused for
    // whatever it schedules next.
    it->second.update = nullptr;
    cancelUpdate(*update);
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    auto it = m_targets.find(target);
    return it != m_targets.end() && it->second.update;
}

Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string& key) const {
    auto it = m_targets.find(target);
    if (it == m_targets.end()) {
        return nullptr;
    }
    for (Timer* t : it->second.timers) {
        if (t->key == key) {
            return t;
        }
    }
    return nullptr;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    Timer* timer = findTimer(target, key);
    if (!timer) {
        std::shared_ptr<Timer> fresh;
        auto reusable = std::find_if(m_freeTimers.begin(), m_freeTimers.end(),
                                     [](const std::shared_ptr<Timer>& t) { return t.use_count() == 1; });
        if (reusable != m_freeTimers.end()) {
            fresh = std::move(*reusable);
            m_freeTimers.erase(reusable);
            // Cleared only on reuse: until then a snapshot that still holds the timer must see it
            // as cancelled.
            fresh->cancelled = false;
        } else {
            fresh = std::make_shared<Timer>();
        }
        timer = fresh.get();
        timer->target = target;
        timer->key.assign(key);
        // Taken before the push, so it is the index the timer is about to get; retire() relies on
        // it.
        timer->slot = m_timers.size();
        m_timers.push_back(std::move(fresh));
        Target& owner = targetFor(target);
        owner.timers.push_back(timer);
        timer->paused = owner.paused;
    }
    timer->callback = std::move(callback);
    timer->interval = std::max(0.f, interval);
    timer->delay = std::max(0.f, delay);
    timer->repeat = repeat;
    timer->timesExecuted = 0;
    timer->elapsed = 0.f;
    // Without a delay the first call waits one full interval. With delay 0.5 and interval 0.1 the
    // calls come at about 0.5, 0.6 and 0.7 s.
    timer->useDelay = delay > 0.f;
    // With m_frame at 7, a timer set inside the frame is stamped 7 and skipped until frame 8; one
    // set between frames is stamped 6 and may run in frame 7. Re-arming an existing key is stamped
    // the same way.
    timer->addedInFrame = m_inUpdate ? m_frame : m_frame - 1;
    if (paused) {
        pauseTarget(target);
    }
}

// The slot is emptied, not erased, so the other timers' slots stay right. With the free list full,
// `held` may be the last owner, so callers need a snapshot's reference to read `timer` afterwards.
Scheduler::Callback Scheduler::retire(Timer& timer) {
    timer.cancelled = true;
    std::shared_ptr<Timer> held = std::move(m_timers[timer.slot]);
    ++m_emptyTimerSlots;
    Callback released;
    released.swap(timer.callback);
    if (m_freeTimers.size() < kMaxFreeTimers) {
        m_freeTimers.push_back(std::move(held));
    }
    compact();
    return released;
}

void Scheduler::compact() {
    // Strictly more than half: 3 empty slots of 5 trigger a squeeze, 2 of 4 do not. Survivors keep
    // their order and get new slot numbers.
    if (m_emptyTimerSlots * 2 > m_timers.size()) {
        std::size_t kept = 0;
        for (auto& t : m_timers) {
            if (t) {
                t->slot = kept;
                m_timers[kept++] = std::move(t);
            }
        }
        m_timers.resize(kept);
        m_emptyTimerSlots = 0;
    }
    if (m_cancelledUpdates * 2 > m_updates.size()) {
        // These entries have already given up their callbacks, so no captures are destroyed while
        // the list is shifting.
        std::erase_if(m_updates, [](const std::shared_ptr<Update>& u) { return u->cancelled; });
        m_cancelledUpdates = 0;
    }
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto it = m_targets.find(target);
    if (it == m_targets.end()) {
        return;
    }
    auto& timers = it->second.timers;
    for (auto t = timers.begin(); t != timers.end(); ++t) {
        if ((*t)->key == key) {
            Timer& timer = **t;
            timers.erase(t);
            // Released last: its captures may unschedule other timers as they go.
            Callback released = retire(timer);
            return;
        }
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = m_targets.find(target);
    if (it == m_targets.end()) {
        return;
    }
    // Taken out of the map before anything is cancelled, so captures that call back in as they are
    // destroyed find the target absent. Its paused state goes too.
    auto node = m_targets.extract(it);
    Target& removed = node.mapped();
    std::vector<Callback> released;
    released.reserve(removed.timers.size());
    for (Timer* t : removed.timers) {
        released.push_back(retire(*t));
    }
    if (removed.update) {
        cancelUpdate(*removed.update);
    }
    // Kept for the next target (a node that is paused as it leaves, then cleaned up, comes and
    // goes on every knock-off).
    constexpr std::size_t kMaxSpareTargets = 32;
    if (m_spareTargets.size() < kMaxSpareTargets) {
        removed.timers.clear();
        removed.update = nullptr;
        removed.paused = false;
        m_spareTargets.push_back(std::move(node));
    }
}

Scheduler::Target& Scheduler::targetFor(const void* target) {
    auto it = m_targets.find(target);
    if (it != m_targets.end()) {
        return it->second;
    }
    if (m_spareTargets.empty()) {
        return m_targets[target];
    }
    auto node = std::move(m_spareTargets.back());
    m_spareTargets.pop_back();
    // Giving an extracted node a new key reuses its allocation; the insert cannot collide, as the
    // lookup above found no such key.
    node.key() = target;
    return m_targets.insert(std::move(node)).position->second;
}

// Entries are marked before the lists are cleared because a running frame still walks them in its
// snapshots and goes by the flag.
void Scheduler::unscheduleAll() {
    for (auto& t : m_timers) {
        if (t) {
            t->cancelled = true;
        }
    }
    for (auto& u : m_updates) {
        u->cancelled = true;
    }
    m_timers.clear();
    m_updates.clear();
    m_targets.clear();
    m_emptyTimerSlots = 0;
    m_cancelledUpdates = 0;
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::setPaused(Target& target, bool paused) {
    target.paused = paused;
    if (target.update) {
        target.update->paused = paused;
    }
    for (Timer* t : target.timers) {
        t->paused = paused;
    }
}

// Makes an entry even for a target with nothing scheduled, so what it schedules later starts
// paused. resumeTarget() makes none.
void Scheduler::pauseTarget(const void* target) {
    setPaused(targetFor(target), true);
}

void Scheduler::resumeTarget(const void* target) {
    auto it = m_targets.find(target);
    if (it != m_targets.end()) {
        setPaused(it->second, false);
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = m_targets.find(target);
    return it != m_targets.end() && it->second.paused;
}

void Scheduler::performInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m_postedMutex);
    m_posted.push_back(std::move(fn));
}

void Scheduler::runPostedFunctions() {
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard<std::mutex> lock(m_postedMutex);
        // Swapped out so the functions run without the lock: one that posts another does not
        // deadlock, and the new one waits for the next call.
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
        // The remainder carries over, but a timer fires at most once a frame: a 0.25 s step on a
        // 0.1 s interval gives one call and leaves 0.15 s.
        timer.elapsed = timer.interval > 0.f ? timer.elapsed - timer.interval : 0.f;
    }
    // Firing within the margin can leave a tiny negative rest, such as 0.09995 - 0.1, which is
    // dropped.
    if (timer.elapsed < 0.f) {
        timer.elapsed = 0.f;
    }
    // timesExecuted does not yet include this run: with repeat 2 it reads 0, 1, 2, and the third
    // run is the last.
    const bool last = timer.repeat != kRepeatForever && timer.timesExecuted >= timer.repeat;
    // The callback may replace or cancel this timer, so it runs from a copy; the last run takes
    // the timer's own, which the timer gives up anyway.
    Callback callback;
    if (last) {
        callback.swap(timer.callback);
    } else {
        callback = timer.callback;
    }
    // Counted, and on the last run retired, before the callback, so that a callback scheduling the
    // same key again starts from clean state.
    ++timer.timesExecuted;
    if (last) {
        auto& timers = m_targets.find(timer.target)->second.timers;
        timers.erase(std::find(timers.begin(), timers.end(), &timer));
        // The callback is the one about to run, taken out above.
        (void)retire(timer);
    }
    if (callback) {
        // The snapshot in update() keeps the timer readable after retire(). Interval timers
        // receive their nominal interval, not the time that really passed; those with interval 0
        // receive the frame's dt.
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
    updates.clear();
    for (const auto& u : m_updates) {
        if (!u->cancelled) {
            updates.push_back(u);
        }
    }
    for (const auto& u : updates) {
        if (!u->cancelled && !u->paused && u->callback) {
            Callback callback = u->callback;
            callback(dt);
        }
    }

    auto& timers = m_timerSnapshot;
    timers.clear();
    for (const auto& t : m_timers) {
        if (t) {
            timers.push_back(t);
        }
    }
    for (const auto& t : timers) {
        // Checked at the moment of the call, so a pause or cancel by an earlier callback counts in
        // this frame. Timers added by the updates above are in the snapshot too and are held back
        // by addedInFrame.
        if (t->cancelled || t->addedInFrame >= frame || t->paused) {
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
