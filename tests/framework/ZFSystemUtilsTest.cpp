/*
 * Checks time formatting, the clock readings, the exit request and decimal digit counting against
 * fixed values. The time tests set the fixture's clock through its UTC offset, local time or raw
 * microseconds and then read it back through the static calls, so no result depends on the
 * machine's own time or zone. The digit test needs no engine and runs without the fixture.
 */
#include "framework/ZFSystemUtils.h"
#include "framework/ZFMath.h"

#include "FrameworkFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using zanfir::ZFSystemUtils;

class ZFSystemUtilsTest : public tuk_test::FrameworkFixture {};

TEST_F(ZFSystemUtilsTest, EpochDateDependsOnTheTimeZone) {
    struct Case {
        int utcOffsetHours;
        const char* expected;
    };
    // At -5 hours the epoch is 19:00 on the evening before, so the date falls back to 1969; at +9
    // it is 09:00 on the same day.
    for (const Case& c : {Case{0, "1970-01-01"}, Case{9, "1970-01-01"}, Case{-5, "1969-12-31"}}) {
        clock().setUtcOffset(c.utcOffsetHours * 3600);
        EXPECT_EQ(ZFSystemUtils::timeToString(std::int64_t{0}, "%Y-%m-%d"), c.expected) << c.utcOffsetHours;
    }
}

TEST_F(ZFSystemUtilsTest, CurrentTimeFollowsTheEngineClock) {
    clock().setLocalTime(2024, 12, 31, 23, 59, 58);
    EXPECT_EQ(ZFSystemUtils::getCurrentTimeString("%Y-%m-%d %H:%M:%S"), "2024-12-31 23:59:58");
    // tm_year counts from 1900, so 2024 reads as 124.
    EXPECT_EQ(ZFSystemUtils::getCurrentTime().tm_year, 124);

    clock().setMicroseconds(1700000000LL * 1000000 + 250000);
    EXPECT_DOUBLE_EQ(ZFSystemUtils::getCurrentTimeMillis(), 1700000000250.0);
    EXPECT_DOUBLE_EQ(ZFSystemUtils::getCurrentTimeSeconds(), 1700000000.25);
}

TEST_F(ZFSystemUtilsTest, TextLongerThanTheBufferGivesEmpty) {
    // Neither text holds a conversion, so the output is as long as the format: 79 characters come
    // through whole and 100 give an empty string.
    const std::string longFormat(100, 'x');
    EXPECT_EQ(ZFSystemUtils::getCurrentTimeString(longFormat), "");
    EXPECT_EQ(ZFSystemUtils::getCurrentTimeString(std::string(79, 'y')), std::string(79, 'y'));
}

TEST_F(ZFSystemUtilsTest, ExitAppAsksTheDirectorToEnd) {
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
    ZFSystemUtils::exitApp();
    EXPECT_TRUE(engine::Director::getInstance()->isEndRequested());
}

TEST(ZFMathTest, GetDigitCountsDecimalDigitsOfTheMagnitude) {
    struct Case {
        std::int64_t n;
        int digits;
    };
    // Zero counts as no digits. The smallest value has no positive counterpart in 64 bits, so its
    // 19 digits must be counted without simply negating it.
    const Case cases[] = {{0, 0},
                          {7, 1},
                          {-7, 1},
                          {10, 2},
                          {99, 2},
                          {-120, 3},
                          {1000000, 7},
                          {std::numeric_limits<std::int64_t>::max(), 19},
                          {std::numeric_limits<std::int64_t>::min(), 19}};
    for (const Case& c : cases) {
        EXPECT_EQ(zanfir::ZFMath::getDigit(c.n), c.digits) << c.n;
    }
}
