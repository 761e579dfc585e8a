// SqliteStatement — statement methods of the "sqlite" module.
#include "native/SqliteStatement.h"

#include "native/SqliteHandles.h"

#include <climits>

namespace native {

namespace {

// Implements the Lua methods of prepared statements: values are bound to parameters, the statement
// is stepped, and the current row is read back as Lua values. Binding and stepping methods return
// sqlite's result code to the script, while wrong arguments and finalized statements raise Lua
// errors. Row iterators are closures over the statement that step it once per call and shape the
// row with the same column readers as the single-value methods. At the end of the rows, or on a
// failing step, they finalize or reset the statement.
sqlite3_stmt* statementArg(lua_State* L) {
    return checkStatement(L, 1).stmt;
}

// Binds the Lua value at `index` to parameter `parameter`; nil is NULL,
// booleans are 0 and 1, strings are text (bind_blob makes blobs).
int bindValue(lua_State* L, sqlite3_stmt* stmt, lua_Integer parameter, int index) {
    // Checked before the narrowing cast, which would turn 4294967297 into parameter 1.
    if (parameter < 1 || parameter > INT_MAX) return SQLITE_RANGE;
    const int at = static_cast<int>(parameter);
    switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
        return sqlite3_bind_null(stmt, at);
    case LUA_TBOOLEAN:
        return sqlite3_bind_int(stmt, at, lua_toboolean(L, index));
    case LUA_TNUMBER:
        // Integers keep all 64 bits this way; as a double, 9007199254740993 would be rounded to
        // 9007199254740992.
        if (lua_isinteger(L, index)) return sqlite3_bind_int64(stmt, at, lua_tointeger(L, index));
        return sqlite3_bind_double(stmt, at, lua_tonumber(L, index));
    case LUA_TSTRING: {
        std::size_t size = 0;
        const char* text = lua_tolstring(L, index, &size);
        // SQLITE_TRANSIENT makes sqlite copy the text, since Lua may collect the string once it
        // leaves the stack, as bindNames makes it do right after the call. The explicit size keeps
        // embedded NULs.
        return sqlite3_bind_text64(stmt, at, text, size, SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    default:
        return luaL_error(L, "cannot bind a %s to parameter %d", luaL_typename(L, index), at);
    }
}

// sqlite returns a null pointer for a zero-length blob, so null becomes an empty string here; SQL
// NULL is already told apart by column type and gives nil.
void pushBytes(lua_State* L, const void* data, int size) {
    if (data) {
        lua_pushlstring(L, static_cast<const char*>(data), static_cast<std::size_t>(size));
    } else {
        lua_pushliteral(L, "");
    }
}

// Pushes column `column` of the current row; nil when there is no row.
void pushColumn(lua_State* L, sqlite3_stmt* stmt, int column) {
    // The data count is 0 before the first step and after the last row, so no column is read then.
    if (column >= sqlite3_data_count(stmt)) {
        lua_pushnil(L);
        return;
    }
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        lua_pushinteger(L, sqlite3_column_int64(stmt, column));
        break;
    case SQLITE_FLOAT:
        lua_pushnumber(L, sqlite3_column_double(stmt, column));
        break;
    case SQLITE_TEXT: {
        // The text is fetched before its byte count, because fetching may convert the encoding and
        // so change the size.
        const unsigned char* text = sqlite3_column_text(stmt, column);
        pushBytes(L, text, sqlite3_column_bytes(stmt, column));
        break;
    }
    case SQLITE_BLOB: {
        const void* blob = sqlite3_column_blob(stmt, column);
        pushBytes(L, blob, sqlite3_column_bytes(stmt, column));
        break;
    }
    default:
        lua_pushnil(L);
        break;
    }
}

void pushSequence(lua_State* L, sqlite3_stmt* stmt) {
    const int count = sqlite3_data_count(stmt);
    lua_createtable(L, count, 0);
    for (int i = 0; i < count; ++i) {
        pushColumn(L, stmt, i);
        // A NULL column leaves a hole, so the length operator is not a reliable column count for
        // such a row.
        lua_rawseti(L, -2, i + 1);
    }
}

void pushNamed(lua_State* L, sqlite3_stmt* stmt) {
    const int count = sqlite3_data_count(stmt);
    lua_createtable(L, 0, count);
    for (int i = 0; i < count; ++i) {
        lua_pushstring(L, sqlite3_column_name(stmt, i));
        pushColumn(L, stmt, i);
        // Storing nil leaves no field for a NULL column. With duplicate names the later column
        // wins, even when it is NULL: a = 1 followed by a = NULL leaves no field a.
        lua_rawset(L, -3);
    }
}

int columnArg(lua_State* L, sqlite3_stmt* stmt) {
    const lua_Integer column = luaL_checkinteger(L, 2);
    // Columns count from 0, unlike the Lua tables built here: three columns allow 0 to 2. The test
    // is done on the wide integer, before the cast.
    luaL_argcheck(L, column >= 0 && column < sqlite3_column_count(stmt), 2, "column index out of range");
    return static_cast<int>(column);
}

int bindOne(lua_State* L) {
    sqlite3_stmt* stmt = statementArg(L);
    lua_pushinteger(L, bindValue(L, stmt, luaL_checkinteger(L, 2), 3));
    return 1;
}

int bindBlob(lua_State* L) {
    sqlite3_stmt* stmt = statementArg(L);
    const lua_Integer parameter = luaL_checkinteger(L, 2);
    std::size_t size = 0;
    const char* blob = luaL_checklstring(L, 3, &size);
    const int code = parameter < 1 || parameter > INT_MAX
                         ? SQLITE_RANGE
                         : sqlite3_bind_blob64(stmt, static_cast<int>(parameter), blob, size, SQLITE_TRANSIENT);
    lua_pushinteger(L, code);
    return 1;
}

int bindValues(lua_State* L) {
    sqlite3_stmt* stmt = statementArg(L);
    // The statement itself is not counted. Explicit trailing nils are, so a call with 1 and nil
    // gives two values and binds the second as NULL.
    const int given = lua_gettop(L) - 1;
    const int wanted = sqlite3_bind_parameter_count(stmt);
    if (given != wanted) return luaL_error(L, "bind_values: %d values given for %d parameters", given, wanted);
    for (int i = 1; i <= given; ++i) {
        const int code = bindValue(L, stmt, i, i + 1);
        // Binding stops at the first failure; parameters bound before it keep their new values.
        if (code != SQLITE_OK) {
            lua_pushinteger(L, code);
            return 1;
        }
    }
    lua_pushinteger(L, SQLITE_OK);
    return 1;
}

// Named parameters (:name, @name, $name) take the table's field of that name,
// anonymous ones (?, ?NNN) the table's element at their position.
int bindNames(lua_State* L) {
    sqlite3_stmt* stmt = statementArg(L);
    luaL_checktype(L, 2, LUA_TTABLE);
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(stmt, i);
        // The name is null for a plain ? and starts with '?' for a numbered one. Otherwise the
        // prefix character is skipped, so :id reads field id. A missing field or element reads as
        // nil and binds NULL.
        if (name && name[0] != '?') {
            lua_getfield(L, 2, name + 1);
        } else {
            lua_geti(L, 2, i);
        }
        const int code = bindValue(L, stmt, i, -1);
        lua_pop(L, 1);
        if (code != SQLITE_OK) {
            lua_pushinteger(L, code);
            return 1;
        }
    }
    lua_pushinteger(L, SQLITE_OK);
    return 1;
}

int bindParameterCount(lua_State* L) {
    lua_pushinteger(L, sqlite3_bind_parameter_count(statementArg(L)));
    return 1;
}

int step(lua_State* L) {
    lua_pushinteger(L, sqlite3_step(statementArg(L)));
    return 1;
}

int reset(lua_State* L) {
    lua_pushinteger(L, sqlite3_reset(statementArg(L)));
    return 1;
}

int finalize(lua_State* L) {
    // The check makes a second finalize raise instead of returning a code.
    lua_pushinteger(L, finalizeStatement(checkStatement(L, 1)));
    return 1;
}

int isOpen(lua_State* L) {
    // Uses the lookup that accepts a finalized statement, since that is the case to be reported as
    // false.
    lua_pushboolean(L, toStatement(L, 1).stmt != nullptr);
    return 1;
}

int columns(lua_State* L) {
    lua_pushinteger(L, sqlite3_column_count(statementArg(L)));
    return 1;
}

int getName(lua_State* L) {
    sqlite3_stmt* stmt = statementArg(L);
    lua_pushstring(L, sqlite3_column_name(stmt, columnArg(L, stmt)));
    return 1;
}

int getNames(lua_State* L) {
    sqlite3_stmt* stmt = statementArg(L);
    const int count = sqlite3_column_count(stmt);
    lua_createtable(L, count, 0);
    for (int i = 0; i < count; ++i) {
        lua_pushstring(L, sqlite3_column_name(stmt, i));
        lua_rawseti(L, -2, i + 1);
    }
    return 1;
}

int getValue(lua_State* L) {
    sqlite3_stmt* stmt = statementArg(L);
    pushColumn(L, stmt, columnArg(L, stmt));
    return 1;
}

int getValues(lua_State* L) {
    pushSequence(L, statementArg(L));
    return 1;
}

int getNamedValues(lua_State* L) {
    pushNamed(L, statementArg(L));
    return 1;
}

// Upvalues: the statement, its RowShape, whether to finalize at the end.
int nextRow(lua_State* L) {
    // Both callers of pushRowIterator pass a checked statement, so the type is not tested again.
    // The upvalue keeps the statement alive, and through it the database.
    auto& statement = *static_cast<SqliteStatement*>(lua_touserdata(L, lua_upvalueindex(1)));
    // Tested on each call, because the loop body may finalize the statement or close the database
    // between rows.
    if (!statement.stmt) return luaL_error(L, "attempt to use a finalized sqlite statement");
    const auto shape = static_cast<RowShape>(lua_tointeger(L, lua_upvalueindex(2)));
    const bool finalizeAtEnd = lua_toboolean(L, lua_upvalueindex(3));
    sqlite3_stmt* stmt = statement.stmt;
    const int code = sqlite3_step(stmt);
    if (code == SQLITE_ROW) {
        switch (shape) {
        case RowShape::Named:
            pushNamed(L, stmt);
            return 1;
        case RowShape::Sequence:
            pushSequence(L, stmt);
            return 1;
        case RowShape::Values: {
            const int count = sqlite3_data_count(stmt);
            // Lua guarantees a C function only 20 free slots, and a row may have more columns.
            luaL_checkstack(L, count, "too many columns");
            for (int i = 0; i < count; ++i) pushColumn(L, stmt, i);
            return count;
        }
        }
    }
    // The message is copied to the Lua stack first: finalizing destroys the handle it is reached
    // through, and cleanup may change the connection's error. It stays on top for lua_error below.
    if (code != SQLITE_DONE) lua_pushstring(L, sqlite3_errmsg(sqlite3_db_handle(stmt)));
    if (finalizeAtEnd) {
        finalizeStatement(statement);
    } else {
        sqlite3_reset(stmt);
    }
    if (code != SQLITE_DONE) return lua_error(L);
    // Returning no values gives the generic for a nil, which ends the loop.
    return 0;
}

template <RowShape Shape>
int rows(lua_State* L) {
    // Raises for a finalized statement when the iterator is requested, not at its first row.
    statementArg(L);
    // The script still owns this statement, so it is reset at the end and its bindings survive for
    // another run.
    pushRowIterator(L, 1, Shape, false);
    return 1;
}

}  // namespace

void pushRowIterator(lua_State* L, int statementIndex, RowShape shape, bool finalizeAtEnd) {
    // The three pushes must match the upvalue order nextRow reads. The statement goes first, while
    // a negative index still points at it.
    lua_pushvalue(L, statementIndex);
    lua_pushinteger(L, static_cast<lua_Integer>(shape));
    lua_pushboolean(L, finalizeAtEnd);
    lua_pushcclosure(L, nextRow, 3);
}

// The null pair marks the end of the array for luaL_setfuncs.
const luaL_Reg kStatementMethods[] = {
    {"bind", bindOne},
    {"bind_blob", bindBlob},
    {"bind_values", bindValues},
    {"bind_names", bindNames},
    {"bind_parameter_count", bindParameterCount},
    {"step", step},
    {"reset", reset},
    {"finalize", finalize},
    {"isopen", isOpen},
    {"columns", columns},
    {"get_name", getName},
    {"get_names", getNames},
    {"get_value", getValue},
    {"get_values", getValues},
    {"get_named_values", getNamedValues},
    {"nrows", rows<RowShape::Named>},
    {"rows", rows<RowShape::Sequence>},
    {"urows", rows<RowShape::Values>},
    {nullptr, nullptr},
};

}  // namespace native
