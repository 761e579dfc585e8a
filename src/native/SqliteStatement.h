// SqliteStatement — the methods of "sqlite" statements: binding parameters,
// stepping, reading columns and iterating over rows.
#pragma once

#include <lua.hpp>

namespace native {

extern const luaL_Reg kStatementMethods[];

enum class RowShape {
    Named,     // one table per row, column name -> value
    Sequence,  // one table per row, values in column order
    Values,    // the values themselves, as several results
};

// Pushes a row iterator over the statement at `statementIndex`, for a generic
// for.  When the rows run out the statement is finalized (`finalizeAtEnd`) or
// reset for another run; a failing step does the same and raises the error.
void pushRowIterator(lua_State* L, int statementIndex, RowShape shape, bool finalizeAtEnd);

}  // namespace native
