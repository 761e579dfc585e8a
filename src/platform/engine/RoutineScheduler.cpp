// RoutineScheduler — starting, resuming and ending routines.
#include "platform/engine/RoutineScheduler.h"

#include "base/Console.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/FailureText.h"

#include <stdexcept>
#include <utility>

namespace engine {

using detail::RoutineState;

// Keeps started routines in a list and takes each from its first step to its end. start() takes
// over the coroutine frame, resumeDue() resumes those whose wait is over, and stops go through
// stopState(). Ended entries stay listed until resumeDue() erases them. Loops go by index and hold
// their own shared pointer, because running or destroying a body may start routines and reallocate
// the list.
RoutineScheduler::~RoutineScheduler() {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        const auto state = routines_[i];
        end(*state);
    }
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine& routine) {
    if (!routine.frame_)
        throw std::invalid_argument(routine.started_.valid() ? "this routine was started already"
                                                             : "cannot start a routine that was moved from");
    auto state = std::make_shared<RoutineState>();
    state->scheduler = this;
    state->owner = &owner;
    auto frame = std::exchange(routine.frame_, {});
    // Must precede resume(): the body's first co_yield or co_await already goes through this
    // pointer.
    frame.promise().state_ = state.get();
    state->frame = frame;
    // Listed before the first step, so a stopAll() called from within that step finds it.
    routines_.push_back(state);
    routine.started_ = RoutineHandle(state);
    resume(*state);
    return RoutineHandle(std::move(state));
}

void RoutineScheduler::stop(const Component& owner, const RoutineHandle& routine) {
    if (routine.state_ && routine.state_->owner == &owner) stopState(*routine.state_);
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        const auto state = routines_[i];
        if (state->owner == &owner) stopState(*state);
    }
}

void RoutineScheduler::resumeDue() {
    const std::uint64_t frame = clock_.frameCount();
    // Another pass after any routine ended: a routine waiting for it may now
    // continue, even when it comes earlier in the list.
    std::uint64_t endingsBefore;
    do {
        endingsBefore = endings_;
        for (std::size_t i = 0; i < routines_.size(); ++i) {  // starts append; indices stay valid
            const auto state = routines_[i];
            // The resumedInFrame test limits a routine to one step per frame however many passes
            // run, and the running test keeps a body on the call stack from being re-entered.
            if (state->ended || state->running || state->resumedInFrame == frame || !due(*state, frame)) continue;
            resume(*state);
        }
    } while (endings_ != endingsBefore);
    // Erasing waits until the passes are over, since it shifts the indices they use.
    std::erase_if(routines_, [](const auto& state) { return state->ended; });
}

void RoutineScheduler::suspend(RoutineState& state, RoutineState::Wait wait) const noexcept {
    state.wait = wait;
    state.suspendedInFrame = clock_.frameCount();
}

void RoutineScheduler::resume(RoutineState& state) {
    // The first step from start() counts too, so a routine started during resumeDue() is not
    // stepped again in that frame.
    state.resumedInFrame = clock_.frameCount();
    state.awaited.reset();
    state.running = true;
    state.frame.resume();
    state.running = false;
    if (state.frame.done()) {
        // Reported before end(), which clears the owner named in the message.
        if (state.failure)
            base::Console::error("Routine of " + state.owner->typeName() + " failed: " + failureText(state.failure));
        end(state);
    } else if (state.stopRequested) {
        end(state);
    }
}

void RoutineScheduler::stopState(RoutineState& state) {
    if (state.ended) return;
    // A coroutine may be destroyed only while suspended, so a running one is just marked and
    // resume() ends it once control returns.
    if (state.running)
        state.stopRequested = true;
    else
        end(state);
}

void RoutineScheduler::end(RoutineState& state) {
    if (state.ended) return;
    state.ended = true;
    state.owner = nullptr;
    state.awaited.reset();
    // Destroying the frame runs the destructors of its locals, which may start
    // or stop other routines: the state is already ended by then.
    if (auto frame = std::exchange(state.frame, {})) frame.destroy();
    // Tells resumeDue() that another pass is needed.
    ++endings_;
}

bool RoutineScheduler::due(const RoutineState& state, std::uint64_t frame) const noexcept {
    switch (state.wait) {
        case RoutineState::Wait::NextFrame: return state.suspendedInFrame < frame;
        case RoutineState::Wait::Seconds: return state.suspendedInFrame < frame && Clock::reaches(clock_.ticks(), state.wakeTick);
        // No frame comparison here, unlike the other waits: the waiter may go on in the very frame
        // in which the awaited routine ended, unless it already had its step.
        case RoutineState::Wait::Routine: return !state.awaited || state.awaited->ended;
    }
    return false;
}

}  // namespace engine
