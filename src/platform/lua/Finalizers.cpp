// Finalizers — protected script finalizers and the two setmetatable forms
// that install them.
#include "platform/lua/Finalizers.h"

#include <string>

#include "base/Console.h"
#include "platform/lua/Protected.h"

namespace lua::detail {
namespace {

void report(const Error& error) noexcept {
    try {
        base::Console::error(std::string("error in __gc finalizer: ") + error.message() + "\n" + error.traceback());
    } catch (...) {
        // Out of memory while reporting: the error is dropped, never raised.
    }
}

// Upvalue 1: the script's finalizer; argument 1: the object being finalized.
int protectedFinalizer(lua_State* L) {
    lua_settop(L, 1);
    pushMessageHandler(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    const int status = lua_pcall(L, 1, 0, 2);
    if (status != LUA_OK) {
        try {
            report(popError(L, status));
        } catch (...) {
            // Out of memory while copying the message.
        }
    }
    return 0;
}

// Wraps the __gc of the metatable at `index`, unless it is wrapped already.
// Raw access, as the collector reads it.
void wrapFinalizer(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TTABLE) return;
    lua_pushliteral(L, "__gc");
    if (lua_rawget(L, index) != LUA_TFUNCTION || lua_tocfunction(L, -1) == &protectedFinalizer) {
        lua_pop(L, 1);
        return;
    }
    lua_pushcclosure(L, &protectedFinalizer, 1);
    lua_pushliteral(L, "__gc");
    lua_insert(L, -2);
    lua_rawset(L, index);
}

// The base library's setmetatable, with the finalizer wrapped.
int setMetatable(lua_State* L) {
    const int kind = lua_type(L, 2);
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_argcheck(L, kind == LUA_TNIL || kind == LUA_TTABLE, 2, "nil or table expected");
    if (luaL_getmetafield(L, 1, "__metatable") != LUA_TNIL) return luaL_error(L, "cannot change a protected metatable");
    lua_settop(L, 2);
    wrapFinalizer(L, 2);
    lua_setmetatable(L, 1);
    return 1;
}

// The debug library's setmetatable, with the finalizer wrapped.
int debugSetMetatable(lua_State* L) {
    const int kind = lua_type(L, 2);
    luaL_argcheck(L, kind == LUA_TNIL || kind == LUA_TTABLE, 2, "nil or table expected");
    lua_settop(L, 2);
    wrapFinalizer(L, 2);
    lua_setmetatable(L, 1);
    return 1;
}

}  // namespace

void protectFinalizers(lua_State* L) {
    lua_pushcfunction(L, &setMetatable);
    lua_setglobal(L, "setmetatable");
    if (lua_getglobal(L, "debug") == LUA_TTABLE) {
        lua_pushcfunction(L, &debugSetMetatable);
        lua_setfield(L, -2, "setmetatable");
    }
    lua_pop(L, 1);
}

}  // namespace lua::detail
