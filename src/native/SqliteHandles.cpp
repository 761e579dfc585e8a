// SqliteHandles — creation, checks, closing and collection of the "sqlite"
// userdata.
#include "native/SqliteHandles.h"

namespace native {

namespace {

// Wraps sqlite connections and prepared statements in Lua userdata and ties their lifetimes
// together. Creating a statement links it both ways with its database: the statement holds the
// database strongly, while the database lists the statement under a weak key. Closing walks that
// list to finalize what is left before it closes the connection. Closing, finalizing and
// collection all null the handle, which is how the checks recognise a dead object and why a later
// collection does no harm.
constexpr const char* kDatabaseType = "sqlite database";
constexpr const char* kStatementType = "sqlite statement";

int collectDatabase(lua_State* L) {
    // An explicitly closed database gets here too, so the check for an open one would raise;
    // sqlite3_close_v2 ignores a null handle.
    auto& database = toDatabase(L, 1);
    // Statements unreachable with it are being collected too and finalize
    // themselves; sqlite3_close_v2 waits for them.
    sqlite3_close_v2(database.db);
    database.db = nullptr;
    return 0;
}

int collectStatement(lua_State* L) {
    finalizeStatement(toStatement(L, 1));
    return 0;
}

int databaseToString(lua_State* L) {
    const auto& database = toDatabase(L, 1);
    if (database.db) {
        lua_pushfstring(L, "%s (%p)", kDatabaseType, static_cast<void*>(database.db));
    } else {
        lua_pushfstring(L, "%s (closed)", kDatabaseType);
    }
    return 1;
}

int statementToString(lua_State* L) {
    const auto& statement = toStatement(L, 1);
    if (statement.stmt) {
        lua_pushfstring(L, "%s (%p)", kStatementType, static_cast<void*>(statement.stmt));
    } else {
        lua_pushfstring(L, "%s (finalized)", kStatementType);
    }
    return 1;
}

void registerType(lua_State* L, const char* name, const luaL_Reg* methods, lua_CFunction collect,
                  lua_CFunction toString) {
    luaL_newmetatable(L, name);
    lua_newtable(L);
    luaL_setfuncs(L, methods, 0);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, collect);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, toString);
    lua_setfield(L, -2, "__tostring");
    lua_pop(L, 1);
}

}  // namespace

void registerSqliteTypes(lua_State* L, const luaL_Reg* databaseMethods, const luaL_Reg* statementMethods) {
    registerType(L, kDatabaseType, databaseMethods, collectDatabase, databaseToString);
    registerType(L, kStatementType, statementMethods, collectStatement, statementToString);
}

SqliteDatabase* newDatabase(lua_State* L) {
    auto* database = static_cast<SqliteDatabase*>(lua_newuserdata(L, sizeof(SqliteDatabase)));
    *database = SqliteDatabase{};
    // The handle is still null here, so if an allocation below raises, the collector can run __gc
    // on this userdata without harm.
    luaL_setmetatable(L, kDatabaseType);
    lua_createtable(L, 0, 0);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "k");
    // Weak keys let an otherwise unreachable statement be collected although it is listed here.
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_setuservalue(L, -2);
    return database;
}

SqliteDatabase& toDatabase(lua_State* L, int index) {
    return *static_cast<SqliteDatabase*>(luaL_checkudata(L, index, kDatabaseType));
}

SqliteDatabase& checkDatabase(lua_State* L, int index) {
    auto& database = toDatabase(L, index);
    if (!database.db) luaL_error(L, "attempt to use a closed sqlite database");
    return database;
}

int closeDatabase(lua_State* L, int index) {
    auto& database = checkDatabase(L, index);
    // The count is above zero while sqlite3_exec is on the call stack and still using this
    // connection.
    if (database.execDepth > 0) luaL_error(L, "cannot close an sqlite database from inside its exec");
    lua_getuservalue(L, index);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        // Dropping the value leaves the statement key on top, where lua_next needs it for the
        // following round. Finalizing changes only the userdata, not the table being traversed.
        lua_pop(L, 1);
        finalizeStatement(*static_cast<SqliteStatement*>(lua_touserdata(L, -1)));
    }
    lua_pop(L, 1);
    const int code = sqlite3_close_v2(database.db);
    database.db = nullptr;
    return code;
}

SqliteStatement* newStatement(lua_State* L, int databaseIndex) {
    // The pushes below would shift what a negative index refers to.
    databaseIndex = lua_absindex(L, databaseIndex);
    checkDatabase(L, databaseIndex);
    auto* statement = static_cast<SqliteStatement*>(lua_newuserdata(L, sizeof(SqliteStatement)));
    *statement = SqliteStatement{};
    luaL_setmetatable(L, kStatementType);
    lua_pushvalue(L, databaseIndex);
    lua_setuservalue(L, -2);
    lua_getuservalue(L, databaseIndex);
    lua_pushvalue(L, -2);
    lua_pushboolean(L, 1);
    // The statement itself is the key and true a mere marker, so the table acts as a set.
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return statement;
}

SqliteStatement& toStatement(lua_State* L, int index) {
    return *static_cast<SqliteStatement*>(luaL_checkudata(L, index, kStatementType));
}

SqliteStatement& checkStatement(lua_State* L, int index) {
    auto& statement = toStatement(L, index);
    if (!statement.stmt) luaL_error(L, "attempt to use a finalized sqlite statement");
    return statement;
}

int finalizeStatement(SqliteStatement& statement) {
    // The code repeats the failure of the statement's last step, if there was one; a null handle
    // gives SQLITE_OK.
    const int code = sqlite3_finalize(statement.stmt);
    statement.stmt = nullptr;
    return code;
}

}  // namespace native
