// Protected — calls from the host into Lua: always protected, with a message
// handler that keeps the error message and the traceback apart, and a failed
// call turned into a lua::Error.
#pragma once

#include <lua.hpp>

#include "platform/lua/Error.h"

namespace lua::detail {

// Pushes the message handler protected calls run with.
void pushMessageHandler(lua_State* L);
// Calls the function below the top `arguments` values, with the message
// handler at stack index `handler`.  On failure the error is popped and thrown
// as lua::Error; the stack is then as before the function was pushed.
void protectedCall(lua_State* L, int arguments, int results, int handler);
// The error value at the top (popped) of a failed call or load with `status`.
Error popError(lua_State* L, int status);

}  // namespace lua::detail
