// Table — a handle to a Lua table (see Reference for copies and staleness).
//
// Reads and writes go through Lua's own indexing (metamethods included) in a
// protected call; an error raised by a metamethod becomes a lua::Error.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/lua/Function.h"
#include "platform/lua/Reference.h"

namespace lua {

class Value;

class Table : public Reference {
public:
    Table() = default;

    // The table at `index`; throws lua::Error for any other kind of value.
    static Table fromStack(lua_State* L, int index);

    // The value at a dotted path ("a.b.c" is t.a.b.c); nil as soon as a step is
    // missing or is not a table or host object.
    Value get(std::string_view path) const;
    Value get(lua_Integer index) const;
    // Sets the value at a dotted path; every step but the last must exist.
    void set(std::string_view path, const Value& value) const;
    void set(lua_Integer index, const Value& value) const;

    // The function under `key` (read as get() reads it), or an empty handle
    // when this handle holds no table or the value there is no function.
    Function function(std::string_view key) const;

    // The raw length (#, without metamethods).
    std::size_t length() const;
    // Every key and value, raw, in Lua's iteration order.
    std::vector<std::pair<Value, Value>> entries() const;

private:
    explicit Table(Reference reference) : Reference(std::move(reference)) {}

    template <class PushKey>
    Value access(lua_CFunction operation, int extraArgs, int results, PushKey pushKey) const;
};

}  // namespace lua
