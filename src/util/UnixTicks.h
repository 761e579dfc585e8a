// UnixTicks — instants as 100-nanosecond ticks since 1970-01-01 00:00:00 UTC,
// and the three readings of them that Util's clocks give.  The readings are
// pure so that their rounding can be checked on chosen instants.
#pragma once

#include <cstdint>

namespace KSFramework {

class UnixTicks {
public:
    static constexpr std::int64_t PerMillisecond = 10'000;
    static constexpr std::int64_t PerSecond = 10'000'000;

    UnixTicks() = delete;

    // The system clock now.
    static std::int64_t now();

    // ticks * 0.0001 in double precision, truncated toward zero.  The tick
    // count is first rounded to a double, as the product needs.
    static std::int64_t scaledMilliseconds(std::int64_t ticks);
    // ticks / 10000, truncated.
    static std::int64_t wholeMilliseconds(std::int64_t ticks);
    // ticks / 10^7 as a double, rounded to the nearest integer, halves to even.
    static std::int64_t roundedSeconds(std::int64_t ticks);
};

}  // namespace KSFramework
