/*
 * Forwards keyed timers to the director's scheduler, always unpaused. The shorter forms fill in
 * defaults for the fuller ones, and target and key together name the timer to cancel.
 */
#include "framework/ZFScheduleHelper.h"

#include "engine/core/Director.h"

namespace zanfir {

engine::Scheduler* ZFScheduleHelper::getScheduler() {
    return engine::Director::getInstance()->getScheduler();
}

void ZFScheduleHelper::schedule(Callback callback, void* target, float interval, const std::string& key) {
    getScheduler()->schedule(std::move(callback), target, interval, engine::Scheduler::kRepeatForever, 0.f,
                             false, key);
}

void ZFScheduleHelper::schedule(Callback callback, void* target, const std::string& key) {
    schedule(std::move(callback), target, 0.f, key);
}

// The first call is not counted in `repeat`: delay 1, interval 0.5 and repeat 2 give three calls,
// at about 1, 1.5 and 2 seconds.
void ZFScheduleHelper::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                                const std::string& key) {
    getScheduler()->schedule(std::move(callback), target, interval, repeat, delay, false, key);
}

void ZFScheduleHelper::scheduleOnce(Callback callback, void* target, float delay, const std::string& key) {
    schedule(std::move(callback), target, 0.f, 0, delay, key);
}

// Drops the target's timers under every key.
void ZFScheduleHelper::unschedule(void* target) {
    getScheduler()->unscheduleAllForTarget(target);
}

void ZFScheduleHelper::unschedule(void* target, const std::string& key) {
    getScheduler()->unschedule(key, target);
}

} // namespace zanfir
