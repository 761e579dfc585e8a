// Callback — Lua functions as host callbacks and host callbacks as Lua
// functions.
//
// A Lua function passed where the host takes a std::function becomes a
// LuaCallback holding a lua::Function: calling it makes a protected call
// (a Lua error is a lua::Error), and calling it after the environment was
// disposed throws lua::StaleHandle instead of touching freed memory.  The
// shapes the host and its platform layers use are std::function<void()>
// (plain actions), <void(std::string)>, <void(int, T*)> (a list's item
// renderer), <std::string(int)> (a list's item provider), <void(double)>
// and <double(double, double)>; any signature whose types cross works the
// same way.  The API listing names each shape by what the function is
// given and gives back: "function(integer, UI.Object)",
// "function(integer) -> string".  Pushing such a std::function back gives the original
// Lua function; any other std::function is pushed as a C closure owning a
// copy of it.
#pragma once

#include <lua.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/lua/Binding.h"
#include "platform/lua/Error.h"
#include "platform/lua/Function.h"
#include "platform/lua/Guard.h"
#include "platform/lua/Protected.h"
#include "platform/lua/Stack.h"
#include "platform/lua/StackGuard.h"

namespace lua {

// Calls `function` with host arguments (pushed as results of type A would
// be) and converts its first result to R.
template <class R = void, class... A>
R invoke(const Function& function, A&&... arguments) {
    static_assert(!std::is_same_v<std::remove_cvref_t<R>, std::string_view> && !std::is_same_v<R, const char*>,
                  "a callback result must own its text: use std::string");
    lua_State* L = function.state();
    StackGuard guard(L);
    if (!lua_checkstack(L, static_cast<int>(sizeof...(A)) + 3)) throw Error("too many arguments for a Lua call");
    detail::pushMessageHandler(L);
    const int handler = lua_gettop(L);
    function.push(L);
    int count = 0;
    ((count += detail::pushResult<A>(L, std::forward<A>(arguments))), ...);
    detail::protectedCall(L, count, std::is_void_v<R> ? 0 : 1, handler);
    if constexpr (std::is_void_v<R>) {
        lua_settop(L, handler - 1);
    } else {
        using P = detail::Param<R, false>;
        auto held = P::get(L, -1, Site{"Lua callback", Site::kResult});
        R result = P::pass(held);
        lua_settop(L, handler - 1);
        return result;
    }
}

template <class Signature>
class LuaCallback;

template <class R, class... A>
class LuaCallback<R(A...)> {
public:
    explicit LuaCallback(Function function) : function_(std::move(function)) {}
    R operator()(A... arguments) const { return invoke<R, A...>(function_, std::forward<A>(arguments)...); }
    const Function& function() const noexcept { return function_; }

private:
    Function function_;
};

namespace detail {

template <class Signature>
inline const char kHostFunctionMetatable = 0;

template <class Signature>
int destroyHostFunction(lua_State* L) {
    static_cast<std::function<Signature>*>(lua_touserdata(L, 1))->~function();
    return 0;
}

// Upvalue 1: the userdata holding the std::function.
template <class R, class... A>
int callHostFunction(lua_State* L) {
    auto& function = *static_cast<std::function<R(A...)>*>(lua_touserdata(L, lua_upvalueindex(1)));
    return guarded(L, [&] { return callWith<R>(L, 1, "host callback", function, TypeList<A...>{}); });
}

}  // namespace detail

template <class R, class... A>
struct Stack<std::function<R(A...)>> {
    using Callback = std::function<R(A...)>;

    // "function(A...) -> R": the arguments as the host pushes them, the
    // result as it is taken back.
    static std::string name(lua_State* L) {
        std::string text = "function(";
        bool first = true;
        ((text += (first ? "" : ", ") + detail::resultName<A>(L), first = false), ...);
        text += ')';
        if constexpr (!std::is_void_v<R>) text += " -> " + detail::Param<R, false>::name(L);
        return text;
    }
    static int score(lua_State* L, int index) noexcept {
        const int kind = lua_type(L, index);
        return kind == LUA_TFUNCTION ? 2 : kind <= LUA_TNIL ? 1 : 0;
    }
    static Callback get(lua_State* L, int index, const Site& site) {
        const int kind = lua_type(L, index);
        if (kind <= LUA_TNIL) return Callback();
        if (kind != LUA_TFUNCTION) detail::badValue(L, index, site, "function");
        if (lua_tocfunction(L, index) == &detail::callHostFunction<R, A...>) {
            lua_getupvalue(L, index, 1);
            Callback original = *static_cast<const Callback*>(lua_touserdata(L, -1));
            lua_pop(L, 1);
            return original;
        }
        return Callback(LuaCallback<R(A...)>(Function::fromStack(L, index)));
    }
    static void push(lua_State* L, const Callback& callback) {
        if (!callback) {
            lua_pushnil(L);
            return;
        }
        if (const auto* fromLua = callback.template target<LuaCallback<R(A...)>>()) {
            fromLua->function().push(L);
            return;
        }
        new (lua_newuserdata(L, sizeof(Callback))) Callback(callback);
        if (lua_rawgetp(L, LUA_REGISTRYINDEX, &detail::kHostFunctionMetatable<R(A...)>) == LUA_TNIL) {
            lua_pop(L, 1);
            lua_createtable(L, 0, 1);
            lua_pushcfunction(L, &detail::destroyHostFunction<R(A...)>);
            lua_setfield(L, -2, "__gc");
            lua_pushvalue(L, -1);
            lua_rawsetp(L, LUA_REGISTRYINDEX, &detail::kHostFunctionMetatable<R(A...)>);
        }
        lua_setmetatable(L, -2);
        lua_pushcclosure(L, &detail::callHostFunction<R, A...>, 1);
    }
};

}  // namespace lua
