/*
 * Reads the time through engine::Clock, turns it into text or numbers, and ends the application
 * through the Director. The text methods lead to one strftime call, and the seconds value is the
 * milliseconds value divided by 1000.
 */
#include "framework/ZFSystemUtils.h"

#include "engine/core/Director.h"
#include "engine/platform/Clock.h"

namespace zanfir {
namespace {
constexpr std::size_t kTimeTextBufferSize = 80;
} // namespace

std::tm ZFSystemUtils::getCurrentTime() {
    return engine::Clock::localTime();
}

std::string ZFSystemUtils::timeToString(const std::tm& time, const std::string& format) {
    char buffer[kTimeTextBufferSize];
    const std::size_t length = std::strftime(buffer, sizeof buffer, format.c_str(), &time);
    // strftime gives length 0 when the text does not fit and leaves the buffer's contents
    // unspecified, so only the length decides what is copied.
    return std::string(buffer, length);
}

std::string ZFSystemUtils::timeToString(std::int64_t seconds, const std::string& format) {
    return timeToString(engine::Clock::localTime(seconds), format);
}

std::string ZFSystemUtils::getCurrentTimeString(const std::string& format) {
    return timeToString(getCurrentTime(), format);
}

double ZFSystemUtils::getCurrentTimeMillis() {
    const std::int64_t micros = engine::Clock::nowMicroseconds();
    std::int64_t seconds = micros / 1000000;
    std::int64_t fraction = micros % 1000000;
    // Division rounds toward zero, so a time before 1970 leaves a negative remainder: -1
    // microsecond gives 0 and -1, turned here into second -1 and fraction 999999.
    if (fraction < 0) {
        fraction += 1000000;
        --seconds;
    }
    const float subSecond = static_cast<float>(fraction) / 1000000.f;
    return (static_cast<double>(seconds) + subSecond) * 1000.0;
}

double ZFSystemUtils::getCurrentTimeSeconds() {
    return getCurrentTimeMillis() / 1000.0;
}

void ZFSystemUtils::exitApp() {
    engine::Director::getInstance()->end();
}

} // namespace zanfir
