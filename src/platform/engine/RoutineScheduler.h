// RoutineScheduler — the engine's list of started routines: starts them,
// resumes them once per frame when what they wait for has come, and ends them
// when stopped or when their component goes.  Collaborates with Clock (what
// "next frame" and "seconds" mean) and Component (the owner of each routine).
#pragma once

#include "platform/engine/Routine.h"

#include <any>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace engine {

class Clock;

namespace detail {

struct RoutineState {
    enum class Wait { NextFrame, Seconds, Routine };

    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;          // null once ended
    std::coroutine_handle<> frame;       // null once ended
    Wait wait = Wait::NextFrame;
    std::int64_t wakeTick = 0;
    std::uint64_t suspendedInFrame = 0;
    std::uint64_t resumedInFrame = 0;
    std::shared_ptr<RoutineState> awaited;
    std::any value;
    std::exception_ptr failure;
    bool running = false;                // its body is on the call stack
    bool stopRequested = false;          // stop it as soon as it suspends
    bool ended = false;
};

}  // namespace detail

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step now and records its handle in
    // `routine`.  Throws std::invalid_argument for a routine that was
    // started or moved from.
    RoutineHandle start(Component& owner, Routine& routine);
    // Ends the routine if it belongs to the owner; a routine stopping itself
    // ends at its next suspension.
    void stop(const Component& owner, const RoutineHandle& routine);
    void stopAll(const Component& owner);
    // The routine step of a frame.  A routine whose awaited routine ends
    // during the step is resumed in the same step.
    void resumeDue();

    const Clock& clock() const noexcept { return clock_; }
    void suspend(detail::RoutineState& state, detail::RoutineState::Wait wait) const noexcept;

private:
    void resume(detail::RoutineState& state);
    void end(detail::RoutineState& state);
    bool due(const detail::RoutineState& state, std::uint64_t frame) const noexcept;
    void stopState(detail::RoutineState& state);

    const Clock& clock_;
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;  // in start order
    std::uint64_t endings_ = 0;
};

}  // namespace engine
