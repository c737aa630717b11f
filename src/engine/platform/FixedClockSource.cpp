/*
 * Keeps a settable moment in microseconds and converts between epoch seconds and local dates with
 * its own integer calendar arithmetic, without the system's time zone data. Both directions go
 * through a day count from 1970-01-01: the offset is added before a moment is split into day and
 * time, and subtracted again on the way back. Divisions round down so that moments before 1970
 * work too.
 */
#include "engine/platform/FixedClockSource.h"

#include <limits>

namespace engine {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Rounds toward negative infinity, where plain division rounds toward zero. Second -1 gives day
// -1, and floorMod then gives 86399, the last second of that day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
std::int64_t floorMod(std::int64_t a, std::int64_t b) {
    return a - floorDiv(a, b) * b;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1 to 12); the day may run past the
// month's end, which simply counts on into the following days.
std::int64_t daysFromCivil(std::int64_t year, int month, std::int64_t day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    year -= month <= 2;
    const std::int64_t era = floorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    // Months from March run 31, 30, 31, 30, 31 days, 153 in every five. For April this gives (153
    // + 2) / 5 = 31 days before it.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years have 146097 days, and 719468 is the count from 0000-03-01 to 1970-01-01. For that
    // date, era 4 gives 584388 and the day of the era is 135080, so the result is 0.
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day) {
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. On the era's last day, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would reach 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    // Month 0 is March here, so 9 is December and 10 becomes January, which line by line belongs
    // to the next calendar year.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yearOfEra + era * 400 + (month <= 2);
}

} // namespace

FixedClockSource::FixedClockSource(std::int64_t seconds, int utcOffsetSeconds)
    : m_micros(seconds * 1000000), m_offset(utcOffsetSeconds) {}

void FixedClockSource::setLocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // The conversion uses the current offset, so set the offset first. Changing it later keeps the
    // moment but shifts the local time.
    setSeconds(fromLocalTime(local));
}

bool FixedClockSource::toLocalTime(std::int64_t seconds, std::tm& out) const {
    const std::int64_t local = seconds + m_offset;
    const std::int64_t days = floorDiv(local, kSecondsPerDay);
    const std::int64_t secondOfDay = floorMod(local, kSecondsPerDay);
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(days, year, month, day);
    // tm_year is an int, so a year outside its range is refused before out is touched.
    if (year - 1900 < std::numeric_limits<int>::min() || year - 1900 > std::numeric_limits<int>::max()) {
        return false;
    }
    out = std::tm{};
    out.tm_year = static_cast<int>(year - 1900);
    out.tm_mon = month - 1;
    out.tm_mday = day;
    out.tm_hour = static_cast<int>(secondOfDay / 3600);
    out.tm_min = static_cast<int>(secondOfDay / 60 % 60);
    out.tm_sec = static_cast<int>(secondOfDay % 60);
    out.tm_wday = static_cast<int>(floorMod(days + 4, 7)); // 1970-01-01 was a Thursday
    out.tm_yday = static_cast<int>(days - daysFromCivil(year, 1, 1));
    out.tm_isdst = 0;
#if defined(__linux__) || defined(__APPLE__)
    out.tm_gmtoff = m_offset;
    out.tm_zone = m_offset == 0 ? "UTC" : "";
#endif
    return true;
}

std::int64_t FixedClockSource::fromLocalTime(const std::tm& local) const {
    // Months beyond 0..11 carry into the year, as mktime does.
    const std::int64_t totalMonths = static_cast<std::int64_t>(local.tm_year) * 12 + local.tm_mon;
    // Month -1 of tm_year 70 is 839 months in total, which gives 1969 and month 12.
    const std::int64_t year = floorDiv(totalMonths, 12) + 1900;
    const int month = static_cast<int>(floorMod(totalMonths, 12)) + 1;
    // Counting on from the first of the month lets any day number carry: day 0 is the last day of
    // the month before.
    const std::int64_t days = daysFromCivil(year, month, 1) + local.tm_mday - 1;
    return days * kSecondsPerDay + static_cast<std::int64_t>(local.tm_hour) * 3600 +
           static_cast<std::int64_t>(local.tm_min) * 60 + local.tm_sec - m_offset;
}

} // namespace engine
