#pragma once
// Where wall-clock time comes from. The engine reads the date only through Clock, which asks one
// source: the system clock by default, or a FixedClockSource a test installs to set the date.

#include <cstdint>
#include <ctime>

namespace engine {

class ClockSource {
public:
    virtual ~ClockSource() = default;

    // Microseconds since the Unix epoch.
    virtual std::int64_t nowMicroseconds() const = 0;
    // The local broken-down time of a moment given in seconds since the epoch; false when the
    // moment cannot be represented.
    virtual bool toLocalTime(std::int64_t seconds, std::tm& out) const = 0;
    // Back from local broken-down time to seconds since the epoch, normalising out-of-range
    // fields the way mktime does (day 32 is the next month's first); -1 when it cannot.
    virtual std::int64_t fromLocalTime(const std::tm& local) const = 0;
};

} // namespace engine
