#pragma once
// Wall-clock time for the whole program: the epoch seconds stored with launch statistics and
// review timing, the splash logo's last showing, local calendar dates. Everything asks Clock, and
// Clock asks one replaceable ClockSource, so a test can set the date (FixedClockSource).
// The source is shared: Clock keeps it alive until it is replaced. Main thread only.

#include "engine/platform/ClockSource.h"

#include <cstdint>
#include <ctime>
#include <memory>

namespace engine {

class Clock {
public:
    // Seconds since the Unix epoch (rounded down).
    static std::int64_t now();
    static std::int64_t nowMicroseconds();

    // Local broken-down time, now or of a moment in epoch seconds. A moment the source cannot
    // represent gives a zeroed record (1900-01-00 00:00:00).
    static std::tm localTime();
    static std::tm localTime(std::int64_t seconds);
    // Local broken-down time back to epoch seconds, with mktime's normalisation; -1 on failure.
    static std::int64_t toEpochSeconds(const std::tm& local);

    // Installs the source every call reads from; null restores the system clock.
    static void setSource(std::shared_ptr<ClockSource> source);
    static ClockSource& getSource();

    // Installs a source for the lifetime of the object and restores the previous one afterwards.
    class ScopedSource {
    public:
        explicit ScopedSource(std::shared_ptr<ClockSource> source);
        ~ScopedSource();
        ScopedSource(const ScopedSource&) = delete;
        ScopedSource& operator=(const ScopedSource&) = delete;

    private:
        std::shared_ptr<ClockSource> m_previous;
    };

private:
    static std::shared_ptr<ClockSource>& current();
};

} // namespace engine
