// Guard — runs the body of a glue function so that no C++ exception unwinds
// through Lua and no Lua error unwinds through live C++ objects.
//
// A C++ exception thrown by the body is caught, its message kept in the Core,
// and the Lua error is raised only after the body and the catch handler have
// finished: the frames a Lua error then jumps over hold no C++ object.
#pragma once

#include <lua.hpp>

namespace lua::detail {

// Keeps the message of the exception being handled; call only from a catch handler.
void storeCurrentException(lua_State* L) noexcept;
// Raises the kept message as a Lua error (with the caller's position unless the
// message came from Lua and has one already).
[[noreturn]] void raiseStored(lua_State* L);

template <class Body>
int guarded(lua_State* L, Body&& body) {
    try {
        return body();
    } catch (...) {
        storeCurrentException(L);
    }
    raiseStored(L);
}

}  // namespace lua::detail
