#pragma once
// Wall-clock time and local date formatting for the game, and the way to quit. Time comes from
// the engine's injectable clock, so a test that sets the date sees it here too.

#include <cstdint>
#include <ctime>
#include <string>

namespace zanfir {

class ZFSystemUtils {
public:
    // The current local broken-down time.
    static std::tm getCurrentTime();
    // strftime of `time` with `format` into an 80-byte buffer; "" when the result does not fit.
    static std::string timeToString(const std::tm& time, const std::string& format);
    // The same for the local time of `seconds` since the Unix epoch.
    static std::string timeToString(std::int64_t seconds, const std::string& format);
    static std::string getCurrentTimeString(const std::string& format);

    // Milliseconds since the epoch; the sub-second part is computed in single precision.
    static double getCurrentTimeMillis();
    static double getCurrentTimeSeconds();

    // Asks the engine's director to end the application.
    static void exitApp();
};

} // namespace zanfir
