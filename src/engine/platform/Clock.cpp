/*
 * Answers time queries by forwarding them to one shared source, created on first use and held in a
 * function-local static. The seconds forms build on the microsecond reading, rounded down, so
 * now() and localTime() agree with whatever source is installed. Replacing the source affects
 * every later call, and a scoped replacement keeps the earlier one alive so that it can be put
 * back.
 */
#include "engine/platform/Clock.h"

#include <time.h>
#include <utility>

namespace engine {
namespace {

class SystemClockSource : public ClockSource {
public:
    std::int64_t nowMicroseconds() const override {
        timespec now{};
        if (clock_gettime(CLOCK_REALTIME, &now) != 0) {
            return 0;
        }
        return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    }
    bool toLocalTime(std::int64_t seconds, std::tm& out) const override {
        const std::time_t moment = static_cast<std::time_t>(seconds);
        return localtime_r(&moment, &out) != nullptr;
    }
    std::int64_t fromLocalTime(const std::tm& local) const override {
        // mktime normalises its argument in place, so it gets a copy and the caller's record stays
        // as it was.
        std::tm copy = local;
        return static_cast<std::int64_t>(std::mktime(&copy));
    }
};

std::int64_t floorDivMillion(std::int64_t micros) {
    // Plain division rounds toward zero; -1 microsecond must give second -1, not 0.
    return micros / 1000000 - ((micros % 1000000) < 0 ? 1 : 0);
}

} // namespace

std::shared_ptr<ClockSource>& Clock::current() {
    static std::shared_ptr<ClockSource> source = std::make_shared<SystemClockSource>();
    return source;
}

ClockSource& Clock::getSource() {
    return *current();
}

void Clock::setSource(std::shared_ptr<ClockSource> source) {
    current() = source ? std::move(source) : std::make_shared<SystemClockSource>();
}

std::int64_t Clock::nowMicroseconds() {
    return getSource().nowMicroseconds();
}

std::int64_t Clock::now() {
    return floorDivMillion(nowMicroseconds());
}

std::tm Clock::localTime() {
    return localTime(now());
}

std::tm Clock::localTime(std::int64_t seconds) {
    std::tm out{};
    if (!getSource().toLocalTime(seconds, out)) {
        return std::tm{};
    }
    return out;
}

std::int64_t Clock::toEpochSeconds(const std::tm& local) {
    return getSource().fromLocalTime(local);
}

// The previous source is saved before the new one replaces it. Nested scopes must therefore end in
// reverse order.
Clock::ScopedSource::ScopedSource(std::shared_ptr<ClockSource> source) : m_previous(current()) {
    setSource(std::move(source));
}

Clock::ScopedSource::~ScopedSource() {
    setSource(std::move(m_previous));
}

} // namespace engine
