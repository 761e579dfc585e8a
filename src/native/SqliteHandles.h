// SqliteHandles — the userdata behind "sqlite" databases and statements and
// the rules of their lifetime.
//
// A database keeps the set of its statements (weak keys, in its user value);
// a statement keeps its database (its user value), so a database is never
// collected while one of its statements lives.  A null handle marks a closed
// database or finalized statement; every method but isopen refuses one with a
// Lua error.  Closing a database finalizes its statements first and uses
// sqlite3_close_v2, so a statement still waiting for its finalizer cannot make
// the close fail.
#pragma once

#include <lua.hpp>
#include <sqlite3.h>

namespace native {

struct SqliteDatabase {
    sqlite3* db = nullptr;
    int execDepth = 0;  // exec calls in progress, whose callbacks must not close it
};

struct SqliteStatement {
    sqlite3_stmt* stmt = nullptr;
};

// Creates both metatables, with the methods of each type as its __index.
void registerSqliteTypes(lua_State* L, const luaL_Reg* databaseMethods, const luaL_Reg* statementMethods);

// Pushes a new, not yet opened database.
SqliteDatabase* newDatabase(lua_State* L);
// The database argument at `index`, open or not; raises for any other value.
SqliteDatabase& toDatabase(lua_State* L, int index);
// The open database argument at `index`; raises when it is closed.
SqliteDatabase& checkDatabase(lua_State* L, int index);
// Finalizes the statements of the open database at `index`, closes it and
// returns the result code.
int closeDatabase(lua_State* L, int index);

// Pushes a new, not yet prepared statement of the open database at
// `databaseIndex`.
SqliteStatement* newStatement(lua_State* L, int databaseIndex);
SqliteStatement& toStatement(lua_State* L, int index);
SqliteStatement& checkStatement(lua_State* L, int index);
// Finalizes an unfinalized statement and returns the result code.
int finalizeStatement(SqliteStatement& statement);

}  // namespace native
