// Protected — the traceback message handler and the error conversion.
#include "platform/lua/Protected.h"

#include <string>

namespace lua::detail {
namespace {

// Replaces the error value with {message, traceback}.
int messageHandler(lua_State* L) {
    if (lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER) {
        // lua_tostring converts a number in place, so it works on a copy and leaves the original
        // error value alone.
        lua_pushvalue(L, 1);
        lua_tostring(L, -1);
    } else if (!luaL_callmeta(L, 1, "__tostring") || lua_type(L, -1) != LUA_TSTRING) {
        // Drops whatever __tostring returned if it was not a string; without the metamethod
        // nothing was pushed.
        lua_settop(L, 1);
        lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    // Level 1 starts the traceback at the function that raised the error, skipping this handler.
    luaL_traceback(L, L, nullptr, 1);
    lua_createtable(L, 2, 0);
    // Moves the table below message and traceback, so the two stores pop the traceback first, then
    // the message.
    lua_insert(L, -3);
    lua_rawseti(L, -3, 2);
    lua_rawseti(L, -2, 1);
    return 1;
}

std::string stringAt(lua_State* L, int index) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? std::string(text, length) : std::string();
}

}  // namespace

void pushMessageHandler(lua_State* L) { lua_pushcfunction(L, messageHandler); }

void protectedCall(lua_State* L, int arguments, int results, int handler) {
    const int status = lua_pcall(L, arguments, results, handler);
    if (status != LUA_OK) throw popError(L, status);
}

Error popError(lua_State* L, int status) {
    std::string message;
    std::string traceback;
    // A table comes from messageHandler; a plain string comes from failures that bypass it, such
    // as load errors, and has no traceback.
    if (lua_type(L, -1) == LUA_TTABLE) {
        lua_rawgeti(L, -1, 1);
        message = stringAt(L, -1);
        lua_rawgeti(L, -2, 2);
        traceback = stringAt(L, -1);
        lua_pop(L, 2);
    } else if (lua_type(L, -1) == LUA_TSTRING) {
        message = stringAt(L, -1);
    } else {
        message = status == LUA_ERRMEM ? "not enough memory" : "error in the error handler";
    }
    lua_pop(L, 1);
    return Error(message, traceback);
}

}  // namespace lua::detail
