// StackGuard — puts the Lua stack back to the height it had when the guard
// was made, however the scope ends.  In debug builds, a scope that ends
// normally must have balanced the stack itself (an assertion), so a leftover
// value is a bug found rather than a value quietly dropped.
//
// For host-side code only: a glue function that may raise a Lua error must not
// hold one, since the error would jump over its destructor.
#pragma once

#include <lua.hpp>

#include <cassert>
#include <exception>

namespace lua {

class StackGuard {
public:
    explicit StackGuard(lua_State* L) noexcept : L_(L), top_(lua_gettop(L)) {}
    ~StackGuard() {
        assert((std::uncaught_exceptions() != exceptions_ || lua_gettop(L_) == top_) &&
               "Lua stack left unbalanced");
        lua_settop(L_, top_);
    }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

    int top() const noexcept { return top_; }

private:
    lua_State* L_;
    int top_;
#ifndef NDEBUG
    // Only the assertion needs it, and asking costs a call on every guard.
    int exceptions_ = std::uncaught_exceptions();
#endif
};

}  // namespace lua
