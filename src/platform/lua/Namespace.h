// Namespace — global tables along a dotted path ("KSFramework", "Velkarion.SDK"),
// created on demand.
#pragma once

#include <lua.hpp>

#include <string_view>

namespace lua::detail {

// Pushes the table at `path` below the globals, creating each missing step;
// the empty path is the globals table.  Throws lua::Error when a step holds
// something other than a table, with the stack unchanged.
void pushNamespace(lua_State* L, std::string_view path);

}  // namespace lua::detail
