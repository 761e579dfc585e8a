// Timers — callbacks repeated at an interval of game time, stepped once
// per frame by the stage.  They belong to the client's script generation:
// its end drops them with the environment their callbacks came from.  A
// callback that fails is reported with its traceback (lua::callGuarded) and
// its timer is removed; the other timers go on.  Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace ui {

class Timers {
public:
    using Callback = std::function<void()>;

    Timers() = delete;

    // Calls `callback` every `interval` seconds, `repeat` times (0: until
    // removed).  Returns its id, never one of an earlier timer of the same
    // client.  Throws std::invalid_argument for a negative or non-finite
    // interval or an empty callback.
    static std::uint64_t add(double interval, int repeat, Callback callback);
    static void remove(std::uint64_t id) noexcept;
    static bool exists(std::uint64_t id);
    static void update(double delta);
    static std::size_t count();
};

}  // namespace ui
