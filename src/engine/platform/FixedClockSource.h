#pragma once
// A clock that stands still until told otherwise, in a time zone with a fixed offset from UTC
// (no daylight saving). Tests install it through Clock::setSource to choose the date and to step
// over midnight; results do not depend on the machine's own time zone.

#include "engine/platform/ClockSource.h"

namespace engine {

class FixedClockSource : public ClockSource {
public:
    explicit FixedClockSource(std::int64_t seconds = 0, int utcOffsetSeconds = 0);

    void setSeconds(std::int64_t seconds) { m_micros = seconds * 1000000; }
    void setMicroseconds(std::int64_t micros) { m_micros = micros; }
    void advanceSeconds(std::int64_t seconds) { m_micros += seconds * 1000000; }
    // Sets the moment from a local date and time of this source's zone (month 1 to 12).
    void setLocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // East of UTC is positive: UTC+9 is 9 * 3600.
    void setUtcOffset(int seconds) { m_offset = seconds; }
    int getUtcOffset() const { return m_offset; }

    std::int64_t nowMicroseconds() const override { return m_micros; }
    bool toLocalTime(std::int64_t seconds, std::tm& out) const override;
    std::int64_t fromLocalTime(const std::tm& local) const override;

private:
    std::int64_t m_micros = 0;
    int m_offset = 0;
};

} // namespace engine
