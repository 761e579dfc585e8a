// Time against the Unix epoch: conversions both ways, day counts and the
// parts of spans.  Dates are built from calendar values, so nothing depends
// on the machine's time zone; only the "now" forms read the clock, through
// spans that hold whatever it says.
#include "script/KTool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <stdexcept>

using Base::KTool;
using namespace std::chrono;

namespace {

// The time of day is added as durations to midnight of the given day, so an hour of 24 would carry
// into the next day instead of failing.
KTool::DateTime date(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return time_point_cast<KTool::Ticks>(sys_days{year{y} / month{mo} / day{d}}) + hours{h} + minutes{mi} +
           seconds{s} + milliseconds{ms};
}

// The zone is in hours, fractions allowed, and is added to the UTC time: 13:45:30 with zone 8
// gives 21:45:30, and with -5.5 gives 08:15:30. A quarter of a second is exact in a double, so the
// results can be compared for equality.
TEST(KToolTime, DatesFromEpochTimesAndZones) {
    const struct {
        double seconds;
        double zone;
        KTool::DateTime expected;
    } cases[] = {
        {0, 0, date(1970, 1, 1)},
        {1709214330.25, 0, date(2024, 2, 29, 13, 45, 30, 250)},
        {1709214330.25, 8, date(2024, 2, 29, 21, 45, 30, 250)},
        {1709214330.25, -5.5, date(2024, 2, 29, 8, 15, 30, 250)},
        {-86400, 0, date(1969, 12, 31)},
        {253402300799, 0, date(9999, 12, 31, 23, 59, 59)},
        {-62135596800, 0, date(1, 1, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KTool::GetDateTimeByUtcSeconds(c.seconds, c.zone), c.expected) << c.seconds << " " << c.zone;
        EXPECT_EQ(KTool::GetDateTimeByUtcMilliseconds(c.seconds * 1000, c.zone), c.expected) << c.seconds;
    }
    // The way back takes no zone: the date is read as UTC.
    const KTool::DateTime moment = date(2024, 2, 29, 13, 45, 30, 250);
    EXPECT_DOUBLE_EQ(KTool::GetUtcSeconds(moment), 1709214330.25);
    EXPECT_DOUBLE_EQ(KTool::GetUtcMilliseconds(moment), 1709214330250.0);
    // Fractions down to the tick.
    EXPECT_DOUBLE_EQ(KTool::GetUtcMilliseconds(date(1970, 1, 1) + KTool::Ticks{5}), 0.0005);
    // Half a second before the epoch is -0.5; the fraction survives below zero and is not cut to a
    // whole second.
    EXPECT_DOUBLE_EQ(KTool::GetUtcSeconds(date(1969, 12, 31, 23, 59, 59, 500)), -0.5);
}

// The limits apply to the result after the zone is added: 253402300799 is the last valid second,
// yet zone 1 pushes it into the year 10000. NaN, infinity and 1e300 have to be caught while still
// doubles, because converting them to an integer tick count is undefined behaviour in C++.
TEST(KToolTime, DatesOutsideTheCalendarAreErrors) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double seconds;
        double zone;
    } cases[] = {{253402300800, 0}, {-62135596801, 0}, {253402300799, 1}, {nan, 0}, {0, nan}, {infinity, 0},
                 {1e300, 0}, {0, -1e30}};
    for (const auto& c : cases) {
        EXPECT_THROW(KTool::GetDateTimeByUtcSeconds(c.seconds, c.zone), std::out_of_range) << c.seconds;
        EXPECT_THROW(KTool::GetDateTimeByUtcMilliseconds(c.seconds * 1000, c.zone), std::out_of_range);
    }
    // A DateTime can itself hold a moment outside the calendar. The largest 64-bit tick count lies
    // some 29,000 years after 1970, so the span functions have to check their arguments too.
    const KTool::DateTime farOff{KTool::Ticks{std::numeric_limits<std::int64_t>::max()}};
    EXPECT_THROW(KTool::GetDeltaDay(farOff, date(2000, 1, 1)), std::out_of_range);
}

// The calendar's ends to the tick: 0001-01-01 00:00:00 and 9999-12-31
// 23:59:59.9999999 are dates, a tick beyond either is not.  The conversions
// reach a single tick through the zone, a fraction of an hour.
TEST(KToolTime, TheFirstAndLastTicksAreDatesAndOneTickBeyondIsNot) {
    // One hour is 3600 seconds of 10,000,000 ticks each. The seconds argument could not carry one
    // tick: near 253402300799 neighbouring doubles are about 0.00003 seconds apart, some 300
    // ticks.
    constexpr double hourTicks = 36e9;
    const KTool::DateTime first = date(1, 1, 1);
    const KTool::DateTime last = date(9999, 12, 31, 23, 59, 59) + KTool::Ticks{9'999'999};
    const struct {
        double seconds;
        double zoneTicks;
        bool date;
    } cases[] = {
        {253402300799, 9'999'999, true},
        {253402300799, 10'000'000, false},
        {-62135596800, 0, true},
        {-62135596800, -1, false},
    };
    for (const auto& c : cases) {
        const double zone = c.zoneTicks / hourTicks;
        // Used only by the rows marked as dates. 9,999,999 ticks past 23:59:59 is the last moment;
        // 10,000,000 ticks are a full second and land on the next midnight.
        const KTool::DateTime expected = c.seconds > 0 ? last : first;
        if (c.date) {
            EXPECT_EQ(KTool::GetDateTimeByUtcSeconds(c.seconds, zone), expected) << c.seconds << " " << c.zoneTicks;
            EXPECT_EQ(KTool::GetDateTimeByUtcMilliseconds(c.seconds * 1000, zone), expected) << c.seconds;
        } else {
            EXPECT_THROW(KTool::GetDateTimeByUtcSeconds(c.seconds, zone), std::out_of_range) << c.seconds;
            EXPECT_THROW(KTool::GetDateTimeByUtcMilliseconds(c.seconds * 1000, zone), std::out_of_range) << c.seconds;
        }
    }
    // Spans take the ends and refuse what lies beyond them.
    EXPECT_EQ(KTool::GetDeltaDay(first, last), 3'652'058);
    // The whole span is one tick short of 3,652,059 days, so each part sits at its maximum: 23
    // hours here, and 59 minutes below, negated because the arguments are swapped.
    EXPECT_EQ(KTool::GetDeltaHours(first, last), 23);
    EXPECT_EQ(KTool::GetDeltaMinutes(last, first), -59);
    for (const KTool::DateTime beyond : {last + KTool::Ticks{1}, first - KTool::Ticks{1}}) {
        EXPECT_THROW(KTool::GetDeltaDay(beyond, last), std::out_of_range);
        EXPECT_THROW(KTool::GetDeltaMinutes(first, beyond), std::out_of_range);
    }
}

// Each function returns one component of the span, not the span in that unit: 47 hours 59 minutes
// is 1 day, 23 hours and 59 minutes, and 90 minutes has an hour part of 1 and a minute part of 30.
TEST(KToolTime, DaysAndSpanPartsAreNotTotals) {
    EXPECT_EQ(KTool::GetUtcDay(date(1970, 1, 1)), 0);
    EXPECT_EQ(KTool::GetUtcDay(date(2024, 2, 29, 23, 59, 59)), 19782);
    EXPECT_EQ(KTool::GetUtcDay(date(1969, 12, 31, 12)), 0);  // whole days, toward zero
    EXPECT_EQ(KTool::GetUtcDay(date(1969, 12, 30, 12)), -1);

    const KTool::DateTime now = date(2024, 6, 1, 12, 0, 0);
    const struct {
        KTool::DateTime origin;
        int days, hours, minutes;
    } cases[] = {
        {now, 0, 0, 0},
        {now - minutes{90}, 0, 1, 30},
        {now - minutes{59} - seconds{59}, 0, 0, 59},
        {now - (days{1} + hours{2} + minutes{3}), 1, 2, 3},
        {now - (hours{47} + minutes{59}), 1, 23, 59},
        {now - days{400}, 400, 0, 0},
        // An origin in the future gives the parts negated.
        {now + minutes{90}, 0, -1, -30},
    };
    for (const auto& c : cases) {
        // The offset in minutes only labels a failing row; the expected parts come from the table.
        const auto offset = duration_cast<minutes>(now - c.origin).count();
        EXPECT_EQ(KTool::GetDeltaDay(c.origin, now), c.days) << offset;
        EXPECT_EQ(KTool::GetDeltaHours(c.origin, now), c.hours) << offset;
        EXPECT_EQ(KTool::GetDeltaMinutes(c.origin, now), c.minutes) << offset;
    }
}

// Without a second argument the span ends at the current time. The clock is read again after
// UtcNow, so the span is slightly over 90 minutes, and cutting to whole minutes still gives 30. In
// the same way 50 hours hold 2 whole days.
TEST(KToolTime, NowFormsMeasureFromTheCurrentTime) {
    EXPECT_EQ(KTool::GetDeltaMinutes(KTool::UtcNow() - minutes{90}), 30);
    EXPECT_EQ(KTool::GetDeltaHours(KTool::UtcNow() - minutes{90}), 1);
    EXPECT_EQ(KTool::GetDeltaDay(KTool::UtcNow() - hours{50}), 2);

    // The three readings are taken between two of the system clock, so each must lie in that
    // interval however slowly the test runs.
    const double before = duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
    const double milliseconds = KTool::GetUtcMilliseconds();
    const double seconds = KTool::GetUtcSeconds();
    const int day = KTool::GetUtcDay();
    const double after = duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
    // Within the two readings, give or take the rounding of the two sums.
    EXPECT_GE(milliseconds, before - 0.01);
    // Today's epoch milliseconds have steps of about 0.0002 in a double, so 0.01 covers the
    // rounding without hiding a real difference.
    EXPECT_LE(milliseconds, after + 0.01);
    EXPECT_GE(seconds * 1000, before - 0.01);
    EXPECT_LE(seconds * 1000, after + 0.01);
    // The day is checked against both readings because midnight may pass between them; 86400000 is
    // the number of milliseconds in a day.
    EXPECT_GE(day, static_cast<int>(before / 86400000));
    EXPECT_LE(day, static_cast<int>(after / 86400000));
}

}  // namespace
