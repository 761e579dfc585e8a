// SqliteDatabase — the methods of "sqlite" databases: running SQL text,
// preparing statements, row iteration over a query, and connection facts.
#pragma once

#include <lua.hpp>

namespace native {

extern const luaL_Reg kDatabaseMethods[];

}  // namespace native
