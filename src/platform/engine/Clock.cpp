// Clock — tick conversions and the fixed-step accumulator.
#include "platform/engine/Clock.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

constexpr double kLongestSeconds = 30.0 * 365 * 24 * 3600;

std::int64_t toTicks(double seconds) { return std::llround(seconds * Clock::TicksPerSecond); }

}  // namespace

std::int64_t Clock::frameTicks(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > kLongestSeconds)
        throw std::invalid_argument("a frame delta must be a finite, non-negative number of seconds, not " +
                                    std::to_string(seconds));
    return toTicks(seconds);
}

std::int64_t Clock::delayTicks(double seconds) {
    if (std::isnan(seconds)) throw std::invalid_argument("a delay must be a number of seconds, not NaN");
    if (seconds <= 0.0) return 0;
    return toTicks(std::min(seconds, kLongestSeconds));
}

void Clock::advance(double deltaSeconds) {
    const std::int64_t delta = frameTicks(deltaSeconds);
    ticks_ += delta;
    fixedPending_ += delta;
    deltaTime_ = deltaSeconds;
    ++frameCount_;
}

void Clock::setFixedDeltaTime(double seconds) {
    if (!std::isfinite(seconds) || seconds > kLongestSeconds || toTicks(seconds) < 1)
        throw std::invalid_argument("the fixed time step must be a positive number of seconds, not " +
                                    std::to_string(seconds));
    fixedTicks_ = toTicks(seconds);
}

bool Clock::takeFixedStep() noexcept {
    if (!reaches(fixedPending_, fixedTicks_)) return false;
    fixedPending_ -= fixedTicks_;
    return true;
}

}  // namespace engine
