#pragma once
// Keyed timers on the engine scheduler for objects that are not nodes (a node uses its own
// schedule calls, which pause and die with it). The target only identifies the owner: the
// scheduler never touches it, and the owner unschedules itself before it goes away.

#include "engine/core/Scheduler.h"

#include <string>

namespace zanfir {

class ZFScheduleHelper {
public:
    using Callback = engine::Scheduler::Callback;

    static engine::Scheduler* getScheduler();

    // Every `interval` seconds (0: every frame), forever, starting without delay.
    static void schedule(Callback callback, void* target, float interval, const std::string& key);
    static void schedule(Callback callback, void* target, const std::string& key);
    // After a first `delay`, then `repeat` more times every `interval` seconds.
    static void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                         const std::string& key);
    // Once, after `delay` seconds.
    static void scheduleOnce(Callback callback, void* target, float delay, const std::string& key);

    static void unschedule(void* target);
    static void unschedule(void* target, const std::string& key);
};

} // namespace zanfir
