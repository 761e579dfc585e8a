// Clock — tick conversions and the fixed-step accumulator.
#include "platform/engine/Clock.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Converts seconds to whole ticks and moves the clock frame by frame. advance() adds the scaled
// delta to both ticks_ and fixedPending_; takeFixedStep() then takes one step per call from
// fixedPending_ until it returns false. Input is checked before any field changes, so a throw
// leaves the clock as it was.
constexpr double kLongestSeconds = 30.0 * 365 * 24 * 3600;
constexpr double kFastestScale = 100.0;

// Rounds to the nearest tick, so 1/30 s gives 33,333,333. Callers bound `seconds` first: thirty
// years is about 9.5e17 ticks, well within 64 bits.
std::int64_t toTicks(double seconds) { return std::llround(seconds * Clock::TicksPerSecond); }

}  // namespace

std::int64_t Clock::frameTicks(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > kLongestSeconds)
        throw std::invalid_argument("a frame delta must be a finite, non-negative number of seconds, not " +
                                    std::to_string(seconds));
    return toTicks(seconds);
}

std::int64_t Clock::delayTicks(double seconds) {
    // NaN needs its own test because it compares false with everything; infinity is simply cut to
    // the cap below.
    if (std::isnan(seconds)) throw std::invalid_argument("a delay must be a number of seconds, not NaN");
    if (seconds <= 0.0) return 0;
    return toTicks(std::min(seconds, kLongestSeconds));
}

void Clock::advance(double deltaSeconds) {
    const std::int64_t real = frameTicks(deltaSeconds);
    // At scale 1 game time is real time, tick for tick.
    const std::int64_t delta = timeScale_ == 1.0 ? real : frameTicks(deltaSeconds * timeScale_);
    unscaledTicks_ += real;
    unscaledDeltaTime_ = deltaSeconds;
    ticks_ += delta;
    fixedPending_ += delta;
    deltaTime_ = deltaSeconds * timeScale_;
    ++frameCount_;
}

void Clock::setTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0.0 || scale > kFastestScale)
        throw std::invalid_argument("the time scale must be a number from 0 to 100, not " + std::to_string(scale));
    timeScale_ = scale;
}

void Clock::setFixedDeltaTime(double seconds) {
    if (!std::isfinite(seconds) || seconds > kLongestSeconds || toTicks(seconds) < 1)
        throw std::invalid_argument("the fixed time step must be a positive number of seconds, not " +
                                    std::to_string(seconds));
    fixedTicks_ = toTicks(seconds);
}

bool Clock::takeFixedStep() noexcept {
    if (!reaches(fixedPending_, fixedTicks_)) return false;
    // The slack can leave this negative: 19,999,500 pending against a 20,000,000 step leaves -500,
    // which the next step makes up, so early steps do not accumulate.
    fixedPending_ -= fixedTicks_;
    return true;
}

}  // namespace engine
