// Table — path reads and writes run as protected C functions: indexing may
// call metamethods, and those may raise errors.
#include "platform/lua/Table.h"

#include "platform/lua/Error.h"
#include "platform/lua/Protected.h"
#include "platform/lua/StackGuard.h"
#include "platform/lua/Value.h"

namespace lua {
namespace {

bool indexable(lua_State* L, int index) {
    const int kind = lua_type(L, index);
    return kind == LUA_TTABLE || kind == LUA_TUSERDATA;
}

// Replaces the table at the top with the value at the steps of `path` before
// position `end`; nil when a step is missing or not indexable.
void walk(lua_State* L, std::string_view path, std::size_t end) {
    std::size_t start = 0;
    while (start < end) {
        const std::size_t dot = std::min(path.find('.', start), end);
        if (!indexable(L, -1)) {
            lua_pop(L, 1);
            lua_pushnil(L);
            return;
        }
        lua_pushlstring(L, path.data() + start, dot - start);
        lua_gettable(L, -2);
        lua_remove(L, -2);
        start = dot + 1;
    }
}

const std::string_view& pathArgument(lua_State* L) {
    return *static_cast<const std::string_view*>(lua_touserdata(L, 2));
}

// (table, path) -> value at path
int getPath(lua_State* L) {
    const std::string_view& path = pathArgument(L);
    lua_settop(L, 1);
    walk(L, path, path.size());
    return 1;
}

// (table, path, value): every step but the last must be indexable.
int setPath(lua_State* L) {
    const std::string_view& path = pathArgument(L);
    const std::size_t last = path.rfind('.');
    lua_pushvalue(L, 1);
    if (last != std::string_view::npos) {
        walk(L, path, last);
        if (!indexable(L, -1)) {
            lua_pushlstring(L, path.data(), last);
            return luaL_error(L, "no table at '%s'", lua_tostring(L, -1));
        }
    }
    const std::size_t start = last == std::string_view::npos ? 0 : last + 1;
    lua_pushlstring(L, path.data() + start, path.size() - start);
    lua_pushvalue(L, 3);
    lua_settable(L, -3);
    return 0;
}

// (table, index) -> t[index]
int getIndex(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

// (table, index, value)
int setIndex(lua_State* L) {
    lua_settable(L, 1);
    return 0;
}

}  // namespace

Table Table::fromStack(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TTABLE) throw Error(std::string("table expected, got ") + luaL_typename(L, index));
    return Table(Reference::fromStack(L, index));
}

// Runs `operation` on this table in a protected call: `pushKey` pushes the key
// (and the value, for a write) after the table; the single result, if any,
// is returned.
template <class PushKey>
Value Table::access(lua_CFunction operation, int extraArgs, int results, PushKey pushKey) const {
    lua_State* L = checkedState("table");
    StackGuard guard(L);
    detail::pushMessageHandler(L);
    const int handler = lua_gettop(L);
    lua_pushcfunction(L, operation);
    push(L);
    pushKey(L);
    detail::protectedCall(L, 1 + extraArgs, results, handler);
    Value value = results ? Value::fromStack(L, -1) : Value();
    lua_settop(L, handler - 1);
    return value;
}

Value Table::get(std::string_view path) const {
    return access(getPath, 1, 1, [&](lua_State* L) { lua_pushlightuserdata(L, &path); });
}

Function Table::function(std::string_view key) const {
    if (!valid()) return {};
    const Value found = get(key);
    return found.type() == Value::Type::Function ? found.asFunction() : Function();
}

Value Table::get(lua_Integer index) const {
    return access(getIndex, 1, 1, [&](lua_State* L) { lua_pushinteger(L, index); });
}

void Table::set(std::string_view path, const Value& value) const {
    access(setPath, 2, 0, [&](lua_State* L) {
        lua_pushlightuserdata(L, &path);
        value.push(L);
    });
}

void Table::set(lua_Integer index, const Value& value) const {
    access(setIndex, 2, 0, [&](lua_State* L) {
        lua_pushinteger(L, index);
        value.push(L);
    });
}

std::size_t Table::length() const {
    lua_State* L = checkedState("table");
    push(L);
    const std::size_t length = lua_rawlen(L, -1);
    lua_pop(L, 1);
    return length;
}

std::vector<std::pair<Value, Value>> Table::entries() const {
    lua_State* L = checkedState("table");
    StackGuard guard(L);
    push(L);
    std::vector<std::pair<Value, Value>> entries;
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        entries.emplace_back(Value::fromStack(L, -2), Value::fromStack(L, -1));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return entries;
}

}  // namespace lua
