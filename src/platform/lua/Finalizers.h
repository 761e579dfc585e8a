// Finalizers — the finalizers (__gc) that scripts install run protected.
//
// Lua raises an error from a finalizer again out of whatever allocation ran
// the collector: a push inside a glue body (jumping over its C++ locals) or
// host code outside any protected call (the panic handler, then abort).  So
// `setmetatable` and `debug.setmetatable` put the script's finalizer behind a
// protected call before the metatable takes effect; its error is written to
// the console as an error with its traceback, and the collection goes on.
// The metatable's __gc then reads as that protected wrapper.  A finalizer
// assigned to a metatable after it was set on an object is not wrapped.
#pragma once

#include <lua.hpp>

namespace lua::detail {

// Replaces the global `setmetatable` and `debug.setmetatable` of L.
void protectFinalizers(lua_State* L);

}  // namespace lua::detail
