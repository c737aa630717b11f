#include "engine/platform/Clock.h"
#include "engine/platform/FixedClockSource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

using engine::Clock;
using engine::FixedClockSource;

namespace {

std::string format(const std::tm& t, const char* pattern = "%Y-%m-%d %H:%M:%S") {
    char buffer[80];
    const std::size_t n = std::strftime(buffer, sizeof buffer, pattern, &t);
    return std::string(buffer, n);
}

// Fixed-source tests must not leak into the rest of the binary.
class ClockTest : public ::testing::Test {
protected:
    std::shared_ptr<FixedClockSource> m_fixed = std::make_shared<FixedClockSource>();
    Clock::ScopedSource m_scope{m_fixed};
};

} // namespace

TEST(ClockSystem, DefaultSourceIsTheSystemClock) {
    Clock::setSource(nullptr);
    const std::int64_t before = std::time(nullptr);
    const std::int64_t now = Clock::now();
    // std::time reads a coarse clock that may trail the precise one by a tick: allow a second.
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr) + 1);
    const std::int64_t micros = Clock::nowMicroseconds();
    EXPECT_GE(micros / 1000000, before);

    std::tm expected{};
    const std::time_t moment = static_cast<std::time_t>(now);
    localtime_r(&moment, &expected);
    EXPECT_EQ(format(Clock::localTime(now)), format(expected));
    EXPECT_EQ(Clock::toEpochSeconds(Clock::localTime(now)), now);
}

TEST_F(ClockTest, LocalDatesFollowTheFixedZone) {
    const struct {
        std::int64_t seconds;
        int offset;
        const char* expected; // "%Y-%m-%d %H:%M:%S %a %j" (%j: day of the year from 001)
    } cases[] = {
        {0, 0, "1970-01-01 00:00:00 Thu 001"},
        {0, -5 * 3600, "1969-12-31 19:00:00 Wed 365"}, // west of UTC the epoch is the day before
        {0, 9 * 3600, "1970-01-01 09:00:00 Thu 001"},
        {-1, 0, "1969-12-31 23:59:59 Wed 365"},
        {951782400, 0, "2000-02-29 00:00:00 Tue 060"},         // leap day of a 400-year
        {1709251199, 0, "2024-02-29 23:59:59 Thu 060"},        // last second of a leap day
        {4107542400, 0, "2100-03-01 00:00:00 Mon 060"},        // 2100 has no 29 February
        {1735689600 - 1, 3600, "2025-01-01 00:59:59 Wed 001"}, // new year east of UTC
        {253402300799, 0, "9999-12-31 23:59:59 Fri 365"},
    };
    for (const auto& c : cases) {
        m_fixed->setUtcOffset(c.offset);
        m_fixed->setSeconds(c.seconds);
        ASSERT_EQ(Clock::now(), c.seconds);
        const std::tm local = Clock::localTime();
        EXPECT_EQ(format(local, "%Y-%m-%d %H:%M:%S %a %j"), c.expected)
            << c.seconds << " at offset " << c.offset;
        EXPECT_EQ(Clock::toEpochSeconds(local), c.seconds);
    }
}

TEST_F(ClockTest, MatchesTheCLibraryInUtc) {
    // A spread of moments over several centuries, checked field by field against gmtime_r.
    std::uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 2000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        const std::int64_t seconds = static_cast<std::int64_t>(x % 20000000000ull) - 5000000000ll;
        std::tm expected{};
        const std::time_t moment = static_cast<std::time_t>(seconds);
        ASSERT_NE(gmtime_r(&moment, &expected), nullptr);
        const std::tm got = Clock::localTime(seconds);
        ASSERT_EQ(format(got, "%Y-%m-%d %H:%M:%S"), format(expected, "%Y-%m-%d %H:%M:%S")) << seconds;
        ASSERT_EQ(got.tm_wday, expected.tm_wday) << seconds;
        ASSERT_EQ(got.tm_yday, expected.tm_yday) << seconds;
        ASSERT_EQ(Clock::toEpochSeconds(got), seconds);
    }
}

TEST_F(ClockTest, BackToEpochNormalisesLikeMktime) {
    m_fixed->setUtcOffset(2 * 3600);
    m_fixed->setLocalTime(2024, 1, 31, 23, 0, 0);
    std::tm t = Clock::localTime();
    EXPECT_EQ(format(t), "2024-01-31 23:00:00");

    t.tm_mday += 30; // 30 days after 31 January
    EXPECT_EQ(format(Clock::localTime(Clock::toEpochSeconds(t))), "2024-03-01 23:00:00");
    t = Clock::localTime();
    t.tm_mon += 12; // month 12 of 2024 is January 2025
    EXPECT_EQ(format(Clock::localTime(Clock::toEpochSeconds(t))), "2025-01-31 23:00:00");
    t = Clock::localTime();
    t.tm_hour += 1; // across midnight into February
    EXPECT_EQ(format(Clock::localTime(Clock::toEpochSeconds(t))), "2024-02-01 00:00:00");
    t = Clock::localTime();
    t.tm_mon = -1; // December of the year before
    t.tm_mday = 0; // the day before its first
    EXPECT_EQ(format(Clock::localTime(Clock::toEpochSeconds(t))), "2023-11-30 23:00:00");
}

TEST_F(ClockTest, SubSecondTimeAndStepping) {
    m_fixed->setMicroseconds(1700000000'250000);
    EXPECT_EQ(Clock::now(), 1700000000);
    EXPECT_EQ(Clock::nowMicroseconds(), 1700000000'250000);
    m_fixed->setMicroseconds(-1); // just before the epoch rounds down, not towards zero
    EXPECT_EQ(Clock::now(), -1);

    m_fixed->setLocalTime(2024, 5, 6, 23, 59, 59);
    const std::int64_t before = Clock::now();
    m_fixed->advanceSeconds(1);
    EXPECT_EQ(Clock::now(), before + 1);
    EXPECT_EQ(format(Clock::localTime(), "%Y-%m-%d"), "2024-05-07");
}

TEST(ClockScope, ScopedSourceRestoresThePreviousSource) {
    auto outer = std::make_shared<FixedClockSource>(100);
    Clock::setSource(outer);
    {
        Clock::ScopedSource scope(std::make_shared<FixedClockSource>(200));
        EXPECT_EQ(Clock::now(), 200);
    }
    EXPECT_EQ(Clock::now(), 100);
    Clock::setSource(nullptr);
    EXPECT_NE(&Clock::getSource(), outer.get());
}
