// LuaSqlite — the "sqlite" module: an SQLite 3 binding for Lua.
//
//   sqlite.open(path), sqlite.open_memory()  -> db | nil, code, message
//   db:exec(sql [, fn [, udata]])            -> code; fn(udata, ncols, values, names)
//                                               per row, a non-zero number aborts
//   db:prepare(sql)                          -> stmt | nil, code, message
//   db:nrows(sql) / rows(sql) / urows(sql)   -> iterator over rows as name->value
//                                               tables / value sequences / values
//   db:close(), db:isopen(), db:errmsg(), db:errcode(),
//   db:last_insert_rowid(), db:changes(), db:total_changes()
//   stmt:bind(i, v), bind_blob(i, s), bind_values(...), bind_names(t),
//   bind_parameter_count(), step(), reset(), finalize(), isopen(),
//   nrows() / rows() / urows(), columns(), get_name(i), get_names(),
//   get_value(i), get_values(), get_named_values()
//   sqlite.OK, sqlite.ERROR, ..., sqlite.ROW, sqlite.DONE (result codes)
//
// Bind indices are 1-based, column indices 0-based.  SQL failures come back
// as result codes (exec, step, bind, reset, finalize) or nil, code, message
// (open, prepare); the row iterators raise them as Lua errors.  Using a
// database or statement after close/finalize, closing it twice, or passing a
// wrong argument type raises a Lua error.
#pragma once

#include <lua.hpp>

extern "C" int luaopen_lsqlite3(lua_State* L);
