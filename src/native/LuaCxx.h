// LuaCxx — keeps C++ objects and exceptions apart from Lua errors.
//
// The interpreter is built as C: a Lua error is a longjmp, which must never
// cross a C++ frame that still owns an object with a destructor, and a C++
// exception must never reach the interpreter.  Glue therefore works in two
// kinds of steps:
//   - C++ steps run inside runCxx: they may throw, and use only Lua calls that
//     cannot raise (raw reads, lua_next over an unmodified table, lua_to* on
//     values of the right type, lua_checkstack);
//   - Lua steps may raise, and hold nothing but raw pointers.
// Objects that must outlive a step live in a Box, a userdata whose __gc frees
// them, so a Lua error at any point leaks nothing; glue drops its boxes itself
// once done, because the collector does not see the memory they hold.  The glue raises its error
// only after runCxx has returned, from the copy in an ErrorText.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <cstring>
#include <exception>
#include <new>

namespace native {

// Error text held in a plain array, so it survives the exception it came from.
struct ErrorText {
    char text[1024] = {};

    void assign(const char* message) {
        std::strncpy(text, message, sizeof text - 1);
        text[sizeof text - 1] = '\0';
    }
};

// Runs a C++ step; false (with the message in `error`) when it threw.
template <class Step>
bool runCxx(ErrorText& error, Step&& step) noexcept {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        error.assign(e.what());
    } catch (...) {
        error.assign("unexpected C++ exception");
    }
    return false;
}

// A userdata holding a T* that __gc deletes.  T names its metatable with a
// static `kBoxName`.  The pointer is null before construction and after
// collection, so a __gc called by hand cannot free twice.
template <class T>
void dropBox(lua_State* L, int index) {
    auto* slot = static_cast<T**>(lua_touserdata(L, index));
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
}

template <class T>
int collectBox(lua_State* L) {
    dropBox<T>(L, 1);
    return 0;
}

// Pushes a new box holding a default-constructed T and returns the T.
template <class T>
T* newBox(lua_State* L) {
    auto** slot = static_cast<T**>(lua_newuserdata(L, sizeof(T*)));
    *slot = nullptr;
    if (luaL_newmetatable(L, T::kBoxName)) {
        lua_pushcfunction(L, collectBox<T>);
        lua_setfield(L, -2, "__gc");
        lua_pushboolean(L, 0);
        lua_setfield(L, -2, "__metatable");
    }
    lua_setmetatable(L, -2);
    ErrorText error;
    if (!runCxx(error, [slot] { *slot = new T(); })) luaL_error(L, "%s", error.text);
    return *slot;
}

// The T in the box at `index`, or null when it is not a live box of T.
template <class T>
T* boxed(lua_State* L, int index) {
    auto** slot = static_cast<T**>(luaL_testudata(L, index, T::kBoxName));
    return slot ? *slot : nullptr;
}

}  // namespace native
