/*
 * Hands closures from other threads to the engine scheduler.
 */
#include "plugins/MainThread.h"

#include "engine/core/Director.h"

namespace zanfir {

bool postToMainThread(std::function<void()> fn) {
    engine::Director* director = engine::Director::getInstanceIfExists();
    // An empty function is refused too, as calling it would throw.
    if (!director || !fn) {
        return false;
    }
    director->getScheduler()->performInMainThread(std::move(fn));
    return true;
}

} // namespace zanfir
