// LuaSqlite — the "sqlite" module table: open, open_memory and the result
// codes.
#include "native/LuaSqlite.h"

#include "native/SqliteDatabase.h"
#include "native/SqliteHandles.h"
#include "native/SqliteStatement.h"

#include <cstring>

namespace native {

namespace {

// Pushes the opened database, or nil, the result code and the message.
int openDatabase(lua_State* L, const char* path) {
    // The userdata is pushed first, so SQLite writes its handle directly into an object that Lua
    // already owns.
    SqliteDatabase* database = newDatabase(L);
    // No SQLITE_OPEN_URI: a path is always a file name, never options.
    const int code = sqlite3_open_v2(path, &database->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK) return 1;
    // The userdata stays on the stack below these three values; returning 3 hands out only the top
    // ones, so the script does not receive the failed database.
    lua_pushnil(L);
    lua_pushinteger(L, code);
    // SQLite can fail without producing a handle, for example when out of memory; the message then
    // comes from the code alone. lua_pushstring copies the text, which has to happen before the
    // close frees it.
    lua_pushstring(L, database->db ? sqlite3_errmsg(database->db) : sqlite3_errstr(code));
    sqlite3_close_v2(database->db);
    // Cleared so that later cleanup of the userdata does not find a handle that is already closed.
    database->db = nullptr;
    return 3;
}

int openPath(lua_State* L) {
    std::size_t size = 0;
    const char* path = luaL_checklstring(L, 1, &size);
    // SQLite reads the path as a C string and would stop at the first NUL: "a\0b" has size 3 but
    // strlen 1, and would open "a".
    if (std::strlen(path) != size) {
        lua_pushnil(L);
        lua_pushinteger(L, SQLITE_CANTOPEN);
        lua_pushliteral(L, "database path contains a NUL byte");
        return 3;
    }
    return openDatabase(L, path);
}

int openMemory(lua_State* L) {
    return openDatabase(L, ":memory:");
}

struct Constant {
    const char* name;
    int value;
};

constexpr Constant kResultCodes[] = {
    {"OK", SQLITE_OK},           {"ERROR", SQLITE_ERROR},       {"INTERNAL", SQLITE_INTERNAL},
    {"PERM", SQLITE_PERM},       {"ABORT", SQLITE_ABORT},       {"BUSY", SQLITE_BUSY},
    {"LOCKED", SQLITE_LOCKED},   {"NOMEM", SQLITE_NOMEM},       {"READONLY", SQLITE_READONLY},
    {"INTERRUPT", SQLITE_INTERRUPT}, {"IOERR", SQLITE_IOERR},   {"CORRUPT", SQLITE_CORRUPT},
    {"NOTFOUND", SQLITE_NOTFOUND}, {"FULL", SQLITE_FULL},       {"CANTOPEN", SQLITE_CANTOPEN},
    {"PROTOCOL", SQLITE_PROTOCOL}, {"EMPTY", SQLITE_EMPTY},     {"SCHEMA", SQLITE_SCHEMA},
    {"TOOBIG", SQLITE_TOOBIG},   {"CONSTRAINT", SQLITE_CONSTRAINT}, {"MISMATCH", SQLITE_MISMATCH},
    {"MISUSE", SQLITE_MISUSE},   {"NOLFS", SQLITE_NOLFS},       {"AUTH", SQLITE_AUTH},
    {"FORMAT", SQLITE_FORMAT},   {"RANGE", SQLITE_RANGE},       {"NOTADB", SQLITE_NOTADB},
    {"ROW", SQLITE_ROW},         {"DONE", SQLITE_DONE},
};

const luaL_Reg kFunctions[] = {
    {"open", openPath},
    {"open_memory", openMemory},
    {nullptr, nullptr},
};

}  // namespace

}  // namespace native

extern "C" int luaopen_lsqlite3(lua_State* L) {
    // Runs before the module table is handed out, so the handle types are registered before a
    // script can call open.
    native::registerSqliteTypes(L, native::kDatabaseMethods, native::kStatementMethods);
    luaL_newlib(L, native::kFunctions);
    // The codes share the table with the functions; their upper-case names cannot collide with
    // open and open_memory.
    for (const auto& constant : native::kResultCodes) {
        lua_pushinteger(L, constant.value);
        lua_setfield(L, -2, constant.name);
    }
    return 1;
}
