// MethodPass — many BoundMethod calls in a row (a frame's worth of script
// steps) with one stack check and one message handler for all of them.
//
// A call is what BoundMethod::call does, minus the set-up it repeats for
// each call: the function and its table come from the registry and run in
// a protected call, and a Lua error becomes a lua::Error with the message
// and the traceback, leaving the pass usable for the next call.  The pass
// works in the environment of the first live method it calls; a method of
// another environment falls back to its own call.  Main thread only.
#pragma once

#include <lua.hpp>

#include "platform/lua/BoundMethod.h"

namespace lua {

class MethodPass {
public:
    MethodPass() = default;
    // Leaves the stack as it found it.
    ~MethodPass() {
        if (L_) lua_settop(L_, handler_ - 1);
    }
    MethodPass(const MethodPass&) = delete;
    MethodPass& operator=(const MethodPass&) = delete;

    // Calls method(self) and drops its results.  An empty or stale method
    // is skipped, as `if (method) method.call()` would skip it.
    void call(const BoundMethod& method) {
        detail::Core* core = method.core_.get();
        if (!core || !L_ || core->state != L_) return callOutside(method);
        lua_rawgeti(L_, LUA_REGISTRYINDEX, method.function_);
        lua_rawgeti(L_, LUA_REGISTRYINDEX, method.self_);
        if (const int status = lua_pcall(L_, 1, 0, handler_); status != LUA_OK) fail(status);
    }

private:
    // The rare cases: nothing to call, the first call, another environment.
    void callOutside(const BoundMethod& method);
    [[noreturn]] void fail(int status);

    lua_State* L_ = nullptr;
    int handler_ = 0;
};

}  // namespace lua
