// StackGuard — puts the Lua stack back to the height it had when the guard
// was made, however the scope ends.  In builds with KS_LUA_STACK_CHECKS (the
// test build and the sanitizer builds), a scope that ends normally must have
// balanced the stack itself, or the process stops with a message, so a
// leftover value is a bug found rather than a value quietly dropped.
//
// For host-side code only: a glue function that may raise a Lua error must not
// hold one, since the error would jump over its destructor.
#pragma once

#include <lua.hpp>

#include <exception>

namespace lua {

namespace detail {
[[noreturn]] void unbalancedStack(int expected, int found) noexcept;
}  // namespace detail

class StackGuard {
public:
    explicit StackGuard(lua_State* L) noexcept : L_(L), top_(lua_gettop(L)) {}
    ~StackGuard() {
#ifdef KS_LUA_STACK_CHECKS
        if (lua_gettop(L_) != top_ && std::uncaught_exceptions() == exceptions_)
            detail::unbalancedStack(top_, lua_gettop(L_));
#endif
        lua_settop(L_, top_);
    }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

    int top() const noexcept { return top_; }

private:
    lua_State* L_;
    int top_;
#ifdef KS_LUA_STACK_CHECKS
    // Only the check needs it, and asking costs a call on every guard.
    int exceptions_ = std::uncaught_exceptions();
#endif
};

}  // namespace lua
