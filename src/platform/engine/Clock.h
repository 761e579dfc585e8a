// Clock — the engine's virtual game time.  Time is kept in whole nanoseconds
// so that sums of frame deltas compare exactly: ten frames of 0.01 s reach
// a 0.1 s deadline in the tenth frame, not one frame late through rounding.
// Deltas such as 1/30 s are not whole nanoseconds, so a deadline counts as
// reached within a microsecond: three frames of 1/30 s reach 0.1 s.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    static constexpr std::int64_t TicksPerSecond = 1'000'000'000;
    static constexpr std::int64_t DeadlineSlack = 1'000;

    static constexpr bool reaches(std::int64_t nowTick, std::int64_t deadlineTick) noexcept {
        return nowTick + DeadlineSlack >= deadlineTick;
    }

    // A delay in ticks: negative delays count as 0, very long ones are cut
    // to thirty years; NaN throws std::invalid_argument.
    static std::int64_t delayTicks(double seconds);

    // Begins the next frame: the frame count rises by one, real time by the
    // delta and game time by the delta times the time scale.  Throws
    // std::invalid_argument unless the delta is a finite, non-negative
    // number of seconds no longer than thirty years.
    void advance(double deltaSeconds);

    std::int64_t ticks() const noexcept { return ticks_; }
    double time() const noexcept { return static_cast<double>(ticks_) / TicksPerSecond; }
    double deltaTime() const noexcept { return deltaTime_; }
    // The real seconds of frames, whatever the time scale.
    double unscaledTime() const noexcept { return static_cast<double>(unscaledTicks_) / TicksPerSecond; }
    double unscaledDeltaTime() const noexcept { return unscaledDeltaTime_; }
    std::uint64_t frameCount() const noexcept { return frameCount_; }

    double fixedDeltaTime() const noexcept { return static_cast<double>(fixedTicks_) / TicksPerSecond; }
    // Throws std::invalid_argument unless the step is at least a nanosecond.
    void setFixedDeltaTime(double seconds);
    // True while the time advanced so far still holds one more fixed step
    // (within the deadline slack), which it then takes.
    bool takeFixedStep() noexcept;

    // How fast game time runs against real time: 1 normal, 0 stopped (no
    // fixed steps, delayed calls or timed waits come due), 2 twice as fast.
    // Takes effect from the next frame.  Throws std::invalid_argument
    // unless the scale is finite, not negative and at most 100.
    double timeScale() const noexcept { return timeScale_; }
    void setTimeScale(double scale);

    // Frames per second the program aims at; 0 or less means no pacing.
    int targetFrameRate() const noexcept { return targetFrameRate_; }
    void setTargetFrameRate(int framesPerSecond) noexcept { targetFrameRate_ = framesPerSecond; }

private:
    static std::int64_t frameTicks(double seconds);

    std::int64_t ticks_ = 0;
    double deltaTime_ = 0.0;
    std::int64_t unscaledTicks_ = 0;
    double unscaledDeltaTime_ = 0.0;
    double timeScale_ = 1.0;
    std::uint64_t frameCount_ = 0;
    std::int64_t fixedTicks_ = TicksPerSecond / 50;
    std::int64_t fixedPending_ = 0;
    int targetFrameRate_ = 30;
};

}  // namespace engine
