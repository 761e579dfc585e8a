// Routine — stepped routines as C++20 coroutines.  A function returning
// Routine is started on a component (Component::startRoutine), runs at once up
// to its first suspension and is then resumed by the engine at most once per
// frame (also while its object is inactive), until it returns, is stopped, or
// its component is destroyed.
//
//   engine::Routine Loader::load() {
//       co_await engine::WaitSeconds{0.5};   // game time, resumed in a later frame
//       co_await fetchIndex();               // a nested routine, run to its end
//       co_await otherHandle;                // a routine started elsewhere
//       co_yield result;                     // publish a value, continue next frame
//       co_yield {};                         // just continue next frame
//   }
//
// An exception that escapes the body ends the routine and goes to the console
// as an error.
#pragma once

#include <any>
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Component;
class Routine;
class RoutineScheduler;

namespace detail {
struct RoutineState;
}

// Waits until this much game time has passed, and at least until the next
// frame.
struct WaitSeconds {
    double seconds;
};

// Shared view of a started routine; default-constructed, it refers to none.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool valid() const noexcept { return state_ != nullptr; }
    // Started and not yet ended.
    bool running() const noexcept;
    // Ended: returned, stopped, failed or ended with its component.
    bool finished() const noexcept;
    // The value of the last co_yield (empty before the first, and after
    // `co_yield {}`); kept after the routine ended.
    const std::any& current() const noexcept;

    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    friend class RoutineScheduler;
    friend class Routine;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::RoutineState> state_;
};

namespace detail {

struct SecondsAwaiter {
    RoutineState* self;
    std::int64_t wakeTick;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

struct RoutineAwaiter {
    RoutineState* self;
    std::shared_ptr<RoutineState> awaited;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace detail

// The coroutine return type.  Owns the coroutine until it is started; a
// Routine that is never started is destroyed without running.  Starting one
// leaves the handle of what it started behind in it, so that whoever holds
// the Routine (a script, say) can stop it later by the same object.
class Routine {
public:
    class promise_type;

    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // The started routine; empty before this object was started.
    const RoutineHandle& handle() const noexcept { return started_; }

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> frame) noexcept : frame_(frame) {}

    std::coroutine_handle<promise_type> frame_;
    RoutineHandle started_;
};

class Routine::promise_type {
public:
    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept;

    std::suspend_always yield_value(std::any value);
    // Waiting is spelled co_await; yielding these would only publish them.
    // (A template, so that `co_yield {}` still means an empty value.)
    template <class T>
        requires std::same_as<std::remove_cvref_t<T>, WaitSeconds> ||
                 std::same_as<std::remove_cvref_t<T>, RoutineHandle> || std::same_as<std::remove_cvref_t<T>, Routine>
    void yield_value(T&&) = delete;

    detail::SecondsAwaiter await_transform(WaitSeconds wait);
    detail::RoutineAwaiter await_transform(RoutineHandle routine);
    // Starts the routine on the same component and waits for it.
    detail::RoutineAwaiter await_transform(Routine&& routine);

private:
    friend class RoutineScheduler;
    detail::RoutineState* state_ = nullptr;
};

}  // namespace engine
