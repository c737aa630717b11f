/*
 * Derives the time from the director's total game time and not from the system clock, so equal
 * game time gives equal dates.
 */
#include "app/replay/ReplayClock.h"

#include "engine/core/Director.h"

#include <cmath>
#include <ctime>

ReplayClock::ReplayClock(std::int64_t startMicroseconds, int utcOffsetSeconds)
    : engine::FixedClockSource(0, utcOffsetSeconds), m_start(startMicroseconds) {}

std::int64_t ReplayClock::nowMicroseconds() const {
    const engine::Director* director = engine::Director::getInstanceIfExists();
    // Without a director the clock stands at its start; 1.5 seconds of play add 1500000
    // microseconds.
    const double seconds = director ? director->getTotalTime() : 0.0;
    return m_start + static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

int ReplayClock::localUtcOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) {
        return 0;
    }
    return static_cast<int>(local.tm_gmtoff);
}
