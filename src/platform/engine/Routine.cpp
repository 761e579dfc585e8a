// Routine — the coroutine promise, its awaiters and the handle.
#include "platform/engine/Routine.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/RoutineScheduler.h"

#include <stdexcept>
#include <utility>

namespace engine {

using detail::RoutineState;

// Ties the C++ coroutine hooks to the scheduler. A co_yield or co_await in a body reaches
// yield_value or await_transform, and the wait is recorded in the shared RoutineState, from which
// the scheduler decides when to resume. A Routine owns its frame only until it is started; handles
// read the shared state, which can outlive the frame.
bool RoutineHandle::running() const noexcept { return state_ && !state_->ended; }

bool RoutineHandle::finished() const noexcept { return state_ && state_->ended; }

const std::any& RoutineHandle::current() const noexcept {
    static const std::any nothing;
    return state_ ? state_->value : nothing;
}

// Coroutine handles copy like raw pointers, so the source must be emptied or both objects would
// destroy one frame.
Routine::Routine(Routine&& other) noexcept
    : frame_(std::exchange(other.frame_, {})), started_(std::exchange(other.started_, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (frame_) frame_.destroy();
        frame_ = std::exchange(other.frame_, {});
        started_ = std::exchange(other.started_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (frame_) frame_.destroy();
}

Routine Routine::promise_type::get_return_object() noexcept {
    return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
}

// Storing the exception lets the coroutine reach its final suspension, after which
// RoutineScheduler::resume() reports it.
void Routine::promise_type::unhandled_exception() noexcept { state_->failure = std::current_exception(); }

std::suspend_always Routine::promise_type::yield_value(std::any value) {
    state_->value = std::move(value);
    state_->scheduler->suspend(*state_, RoutineState::Wait::NextFrame);
    return {};
}

detail::SecondsAwaiter Routine::promise_type::await_transform(WaitSeconds wait) {
    // The wake tick is fixed when the co_await is evaluated and copied into the state on
    // suspension.
    return {state_, state_->scheduler->clock().ticks() + Clock::delayTicks(wait.seconds)};
}

detail::RoutineAwaiter Routine::promise_type::await_transform(RoutineHandle routine) {
    // Such a wait could never be over; the exception is raised inside the body, at the co_await.
    if (routine.state_.get() == state_) throw std::logic_error("a routine cannot wait for itself");
    return {state_, std::move(routine.state_)};
}

detail::RoutineAwaiter Routine::promise_type::await_transform(Routine&& routine) {
    // The nested routine takes its first step right here, so it may already have ended when
    // await_ready() looks.
    return await_transform(state_->owner->startRoutine(std::move(routine)));
}

namespace detail {

void SecondsAwaiter::await_suspend(std::coroutine_handle<>) const noexcept {
    self->wakeTick = wakeTick;
    self->scheduler->suspend(*self, RoutineState::Wait::Seconds);
}

// With an empty handle or an ended routine the body carries on at once, without suspending.
bool RoutineAwaiter::await_ready() const noexcept { return !awaited || awaited->ended; }

void RoutineAwaiter::await_suspend(std::coroutine_handle<>) const noexcept {
    self->awaited = awaited;
    self->scheduler->suspend(*self, RoutineState::Wait::Routine);
}

}  // namespace detail
}  // namespace engine
