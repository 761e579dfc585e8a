// UtilGeneralClockTest — the three clock readings on chosen instants, and the
// live clocks against each other.
#include <gtest/gtest.h>

#include <cstdint>

#include "util/UnixTicks.h"
#include "util/Util.h"

using KSFramework::UnixTicks;
using KSFramework::Util;

namespace {

// Pins down how tick counts turn into seconds and milliseconds, then checks that the live clocks
// agree. The conversion tests use fixed instants, so they don't depend on the time of the run; the
// last test allows wide margins for a slow machine.
constexpr std::int64_t kSecond = UnixTicks::PerSecond;

TEST(UnixTicks, SecondsRoundHalvesToEven) {
    // Exactly half goes to the even second, so 12.5 gives 12 and 13.5 gives 14; one tick to either
    // side of the half decides by nearness.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {12 * kSecond + kSecond / 2, 12}, {13 * kSecond + kSecond / 2, 14}, {12 * kSecond + kSecond / 2 - 1, 12},
        {12 * kSecond + kSecond / 2 + 1, 13}, {0, 0}, {1'766'000'000 * kSecond + 6 * kSecond / 10, 1'766'000'001},
    };
    for (const auto& [ticks, seconds] : cases) EXPECT_EQ(UnixTicks::roundedSeconds(ticks), seconds) << ticks;
}

TEST(UnixTicks, MillisecondsNeverRoundUpAFraction) {
    const std::int64_t almost = 12 * UnixTicks::PerMillisecond + UnixTicks::PerMillisecond - 1;  // 12.9999 ms
    EXPECT_EQ(UnixTicks::wholeMilliseconds(almost), 12);
    EXPECT_EQ(UnixTicks::scaledMilliseconds(almost), 12);
    // The last four digits are the ticks below one millisecond, and both readings drop them.
    EXPECT_EQ(UnixTicks::wholeMilliseconds(1'766'000'000'123'4567), 1'766'000'000'123);
    EXPECT_EQ(UnixTicks::scaledMilliseconds(1'766'000'000'123'4567), 1'766'000'000'123);
}

TEST(UnixTicks, TheScaledReadingGoesThroughADouble) {
    // Beyond 2^53 ticks a double holds only even counts: 17000000000009999
    // becomes ...10000 before the scaling, one whole millisecond.
    EXPECT_EQ(UnixTicks::scaledMilliseconds(17'000'000'000'009'999), 1'700'000'000'001);
    // Integer division never leaves 64 bits, so the 9999 spare ticks are cut off.
    EXPECT_EQ(UnixTicks::wholeMilliseconds(17'000'000'000'009'999), 1'700'000'000'000);
}

TEST(UtilClocks, ReadTheSameMoment) {
    const std::int64_t ms = Util::GetNowMS();
    const std::int64_t time = Util::GetTime();
    const std::int64_t seconds = Util::GetTimestamp();
    EXPECT_GT(ms, 1'600'000'000'000);  // after September 2020
    // The readings are taken one after another and may round differently, hence the one
    // millisecond of slack downwards.
    EXPECT_GE(time, ms - 1);
    EXPECT_LT(time - ms, 60'000);
    EXPECT_LE(std::abs(seconds - ms / 1000), 60);
}

}  // namespace
