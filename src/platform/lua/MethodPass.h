// MethodPass — many BoundMethod calls in a row (a frame's worth of script
// steps, a frame's messages) with one stack check and one message handler
// for all of them.
//
// A call is what BoundMethod::call does, minus the set-up it repeats for
// each call: the function and its table come from the registry, the
// arguments are pushed as Stack pushes them, and they run in a protected
// call; a Lua error becomes a lua::Error with the message and the
// traceback, leaving the pass usable for the next call.  The pass works in
// the environment of the first live method it calls; a method of another
// environment falls back to its own call.  Main thread only.
#pragma once

#include <lua.hpp>

#include "platform/lua/BoundMethod.h"
#include "platform/lua/Stack.h"

namespace lua {

class MethodPass {
public:
    // Room for calls of up to `arguments` arguments besides the table.
    explicit MethodPass(int arguments = 0) : arguments_(arguments) {}
    // Leaves the stack as it found it.
    ~MethodPass() {
        if (L_) lua_settop(L_, handler_ - 1);
    }
    MethodPass(const MethodPass&) = delete;
    MethodPass& operator=(const MethodPass&) = delete;

    // Calls method(self, arguments...) and drops its results.  An empty or
    // stale method is skipped, as `if (method) method.call(...)` would
    // skip it.
    template <class... A>
    void call(const BoundMethod& method, const A&... arguments) {
        static_assert(sizeof...(A) <= 8, "a pass makes room for a few arguments only");
        detail::Core* core = method.core_.get();
        if (&method == held_ && core && core->state == L_ && static_cast<int>(sizeof...(A)) <= arguments_) {
            lua_pushvalue(L_, handler_ + 1);
            lua_pushvalue(L_, handler_ + 2);
        } else {
            if (!core || !L_ || core->state != L_ || static_cast<int>(sizeof...(A)) > arguments_) [[unlikely]] {
                if (!method) return;
                if (!begin(method)) return method.call(arguments...);
            }
            lua_rawgeti(L_, LUA_REGISTRYINDEX, method.function_);
            lua_rawgeti(L_, LUA_REGISTRYINDEX, method.self_);
        }
        (Stack<A>::push(L_, arguments), ...);
        if (const int status = lua_pcall(L_, 1 + static_cast<int>(sizeof...(A)), 0, handler_); status != LUA_OK)
            fail(status);
    }

    // Keeps `method`'s function and table on the stack for the calls of it
    // to come, which then copy them from there instead of reading them from
    // the registry: for a pass that calls one method many times.  Only the
    // first method held is kept; an empty or stale one, or one of another
    // environment than the pass's, is not.  A held method is not rebound
    // while the pass lasts.
    void hold(const BoundMethod& method);

private:
    // Sets the pass up on its first live method; false when the method is
    // to make its own call (empty, stale, another environment, more
    // arguments than the pass has room for).
    bool begin(const BoundMethod& method);
    [[noreturn]] void fail(int status);

    int arguments_;
    lua_State* L_ = nullptr;
    // The handler's slot; a held method's function and table follow it.
    int handler_ = 0;
    const BoundMethod* held_ = nullptr;
};

}  // namespace lua
