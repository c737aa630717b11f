#pragma once
// Runs per-frame updates and keyed timers for targets. A target is any object identified by its
// address (usually a Node); the scheduler never owns it, and the owner unschedules itself before
// it dies (Node does so in its destructor). Timers may be added or cancelled from inside any
// callback: a frame walks a snapshot and skips entries cancelled meanwhile; timers added during a
// frame first run on the next one. Timers and the update are indexed by target, so what one
// target schedules or cancels costs what that target has, not what all targets have.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Per-frame update of `target`, lower priority first. Replaces an earlier one of the same target.
    void scheduleUpdate(const void* target, int priority, Callback callback, bool paused = false);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    // Calls `callback` every `interval` seconds (0: every frame) after a first `delay`, `repeat`
    // times more after the first call (kRepeatForever: until cancelled). Scheduling a key that
    // already exists for the target replaces its interval, repeat and delay, keeping its callback
    // slot (the new callback is used).
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, const void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.f, paused, key);
    }
    void scheduleOnce(Callback callback, const void* target, float delay, const std::string& key) {
        schedule(std::move(callback), target, 0.f, 0, delay, false, key);
    }
    void unschedule(const std::string& key, const void* target);
    // Cancels every timer and the update of `target`.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Thread-safe: `fn` runs on the main thread at the start of the next frame.
    void performInMainThread(std::function<void()> fn);
    // Runs what other threads posted. Called by the director at the start of a frame.
    void runPostedFunctions();

    // One frame: updates in priority order, then timers.
    void update(float dt);

    // Multiplies every dt (slow motion in tools; 1 by default).
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

private:
    struct Timer {
        const void* target = nullptr;
        std::string key;
        Callback callback;
        float interval = 0.f;
        float delay = 0.f;
        unsigned repeat = 0;
        unsigned timesExecuted = 0;
        float elapsed = 0.f;
        bool useDelay = false;
        bool cancelled = false;
        bool paused = false; // the target's, kept here so a frame reads no index
        // Frame counter value when added: a timer first runs in a later frame.
        std::uint64_t addedInFrame = 0;
        // Where the timer stands in m_timers.
        std::size_t slot = 0;
    };
    struct Update {
        const void* target = nullptr;
        int priority = 0;
        Callback callback;
        bool cancelled = false;
        bool paused = false; // the target's, kept here so a frame reads no index
    };
    // What one target has scheduled (m_timers and m_updates own the entries). `paused` is
    // copied into each of its entries whenever it changes.
    struct Target {
        std::vector<Timer*> timers;
        Update* update = nullptr;
        bool paused = false;
    };

    // The target's entry, made (from a spare when there is one) if it has none.
    Target& targetFor(const void* target);
    void setPaused(Target& target, bool paused);
    Timer* findTimer(const void* target, const std::string& key) const;
    void tick(Timer& timer, float dt);
    // Takes `timer` out of the arrival order and keeps it for reuse; the caller has removed it
    // from its target. Returns the callback, for the caller to release once all is consistent
    // (its captures may cancel other timers as they go).
    Callback retire(Timer& timer);
    void cancelUpdate(Update& update);
    void compact();

    std::unordered_map<const void*, Target> m_targets;
    // Entries of targets that were unscheduled whole, with their timer lists' storage.
    std::vector<std::unordered_map<const void*, Target>::node_type> m_spareTargets;
    std::vector<std::shared_ptr<Update>> m_updates; // sorted by priority, then arrival
    std::vector<std::shared_ptr<Timer>> m_timers;   // in arrival order
    // Cancelled entries still in m_updates and empty slots in m_timers, squeezed out once they
    // are half of their list.
    std::size_t m_cancelledUpdates = 0;
    std::size_t m_emptyTimerSlots = 0;
    std::vector<std::shared_ptr<Update>> m_updateSnapshot; // what the running frame walks
    std::vector<std::shared_ptr<Timer>> m_timerSnapshot;
    // Timers cancelled by key, kept for reuse with their key's capacity. One is reused only once
    // no frame snapshot holds it any more (use_count() == 1).
    std::vector<std::shared_ptr<Timer>> m_freeTimers;
    std::uint64_t m_frame = 1;
    bool m_inUpdate = false;
    float m_timeScale = 1.f;

    std::mutex m_postedMutex;
    std::vector<std::function<void()>> m_posted;
};

} // namespace engine
