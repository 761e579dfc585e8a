// SqliteDatabase — database methods of the "sqlite" module.
#include "native/SqliteDatabase.h"

#include "native/SqliteHandles.h"
#include "native/SqliteStatement.h"

#include <climits>

namespace native {

namespace {

constexpr const char* kNoStatement = "no SQL statement in the text";

sqlite3* databaseArg(lua_State* L) {
    return checkDatabase(L, 1).db;
}

// Prepares the first statement of the SQL text at index 2 and pushes it
// (1 result), or pushes nil, the result code and the message (3 results).
int prepareStatement(lua_State* L) {
    sqlite3* db = databaseArg(L);
    std::size_t size = 0;
    const char* sql = luaL_checklstring(L, 2, &size);
    SqliteStatement* statement = newStatement(L, 1);
    // Lua strings end in a NUL, which sqlite3 may read as well.
    const int length = size < static_cast<std::size_t>(INT_MAX) ? static_cast<int>(size) + 1 : -1;
    const int code = sqlite3_prepare_v2(db, sql, length, &statement->stmt, nullptr);
    if (code == SQLITE_OK && statement->stmt) return 1;
    lua_pushnil(L);
    lua_pushinteger(L, code == SQLITE_OK ? SQLITE_ERROR : code);
    lua_pushstring(L, code == SQLITE_OK ? kNoStatement : sqlite3_errmsg(db));
    return 3;
}

int prepare(lua_State* L) {
    return prepareStatement(L);
}

template <RowShape Shape>
int rows(lua_State* L) {
    if (prepareStatement(L) != 1) return lua_error(L);
    pushRowIterator(L, -1, Shape, true);
    return 1;
}

struct ExecRun {
    lua_State* L;
    bool failed;
};

// Runs the script callback for one row, under lua_pcall: arguments are the
// callback, udata, the column count and the value and name arrays.
int callRowFunction(lua_State* L) {
    const auto count = static_cast<int>(lua_tointeger(L, 3));
    auto* const* values = static_cast<char* const*>(lua_touserdata(L, 4));
    auto* const* names = static_cast<char* const*>(lua_touserdata(L, 5));
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_pushinteger(L, count);
    lua_createtable(L, count, 0);
    lua_createtable(L, count, 0);
    for (int i = 0; i < count; ++i) {
        if (values[i]) {
            lua_pushstring(L, values[i]);
            lua_rawseti(L, -3, i + 1);
        }
        lua_pushstring(L, names[i]);
        lua_rawseti(L, -2, i + 1);
    }
    lua_call(L, 4, 1);
    return 1;
}

// sqlite3_exec's row callback.  A Lua error must not unwind through sqlite's
// frames, so the script runs protected; its error stays on the stack and
// aborts the exec, which raises it once sqlite has cleaned up.
int onExecRow(void* context, int count, char** values, char** names) {
    auto& run = *static_cast<ExecRun*>(context);
    lua_State* L = run.L;
    if (!lua_checkstack(L, 6)) return 1;
    lua_pushcfunction(L, callRowFunction);
    lua_pushvalue(L, 3);
    lua_pushvalue(L, 4);
    lua_pushinteger(L, count);
    lua_pushlightuserdata(L, values);
    lua_pushlightuserdata(L, names);
    if (lua_pcall(L, 5, 1, 0) != LUA_OK) {
        run.failed = true;
        return 1;
    }
    const bool abort = lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) != 0;
    lua_pop(L, 1);
    return abort ? 1 : 0;
}

int exec(lua_State* L) {
    auto& database = checkDatabase(L, 1);
    const char* sql = luaL_checkstring(L, 2);
    const bool withCallback = !lua_isnoneornil(L, 3);
    if (withCallback) luaL_checktype(L, 3, LUA_TFUNCTION);
    lua_settop(L, 4);
    ExecRun run{L, false};
    ++database.execDepth;
    const int code = sqlite3_exec(database.db, sql, withCallback ? onExecRow : nullptr, &run, nullptr);
    --database.execDepth;
    if (run.failed) return lua_error(L);
    lua_pushinteger(L, code);
    return 1;
}

int closeDb(lua_State* L) {
    lua_pushinteger(L, closeDatabase(L, 1));
    return 1;
}

int isOpen(lua_State* L) {
    lua_pushboolean(L, toDatabase(L, 1).db != nullptr);
    return 1;
}

int errmsg(lua_State* L) {
    lua_pushstring(L, sqlite3_errmsg(databaseArg(L)));
    return 1;
}

int errcode(lua_State* L) {
    lua_pushinteger(L, sqlite3_errcode(databaseArg(L)));
    return 1;
}

int lastInsertRowid(lua_State* L) {
    lua_pushinteger(L, sqlite3_last_insert_rowid(databaseArg(L)));
    return 1;
}

int changes(lua_State* L) {
    lua_pushinteger(L, sqlite3_changes(databaseArg(L)));
    return 1;
}

int totalChanges(lua_State* L) {
    lua_pushinteger(L, sqlite3_total_changes(databaseArg(L)));
    return 1;
}

}  // namespace

const luaL_Reg kDatabaseMethods[] = {
    {"exec", exec},
    {"prepare", prepare},
    {"nrows", rows<RowShape::Named>},
    {"rows", rows<RowShape::Sequence>},
    {"urows", rows<RowShape::Values>},
    {"close", closeDb},
    {"isopen", isOpen},
    {"errmsg", errmsg},
    {"errcode", errcode},
    {"last_insert_rowid", lastInsertRowid},
    {"changes", changes},
    {"total_changes", totalChanges},
    {nullptr, nullptr},
};

}  // namespace native
