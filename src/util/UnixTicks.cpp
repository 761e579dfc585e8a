// UnixTicks — the system clock in ticks and the clock readings.
#include "util/UnixTicks.h"

#include <chrono>
#include <cmath>

namespace KSFramework {

std::int64_t UnixTicks::now() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, PerSecond>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::int64_t UnixTicks::scaledMilliseconds(std::int64_t ticks) {
    return static_cast<std::int64_t>(static_cast<double>(ticks) * 0.0001);
}

std::int64_t UnixTicks::wholeMilliseconds(std::int64_t ticks) { return ticks / PerMillisecond; }

std::int64_t UnixTicks::roundedSeconds(std::int64_t ticks) {
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(ticks) / PerSecond));
}

}  // namespace KSFramework
