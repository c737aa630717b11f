#pragma once
// The wall clock of a recorded or replayed session: it starts at the moment the recording
// started, in the recording's time zone, and advances with the game's time (the director's
// frames), so whatever the game decides from the date (the splash logo, daily statistics, the
// review prompt) comes out the same when the session is played back.

#include "engine/platform/FixedClockSource.h"

class ReplayClock : public engine::FixedClockSource {
public:
    ReplayClock(std::int64_t startMicroseconds, int utcOffsetSeconds);

    std::int64_t nowMicroseconds() const override;

    // The machine's offset of local time from UTC now, in seconds (east positive).
    static int localUtcOffset();

private:
    std::int64_t m_start;
};
