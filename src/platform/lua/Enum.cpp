// Enum — the enumeration table and its From conversion.
#include "platform/lua/Enum.h"

#include <stdexcept>
#include <string>

#include "platform/lua/Core.h"
#include "platform/lua/Namespace.h"
#include "platform/lua/StackGuard.h"

namespace lua::detail {
namespace {

// Upvalue 1: the enumeration table; 2: value -> name; 3: the enumeration's name.
int from(lua_State* L) {
    // A string is only tried as a name: From("0") looks for a name spelled 0 and does not fall
    // through to the number branch.
    if (lua_type(L, 1) == LUA_TSTRING) {
        lua_pushvalue(L, 1);
        if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TNUMBER && std::string_view(lua_tostring(L, 1)) != "From")
            return 1;
        return luaL_error(L, "'%s' is not a name of %s", lua_tostring(L, 1), lua_tostring(L, lua_upvalueindex(3)));
    }
    int isInteger = 0;
    const lua_Integer value = lua_tointegerx(L, 1, &isInteger);
    // lua_tointegerx also accepts a float with an integral value, so From(2.0) looks up 2 and
    // returns the integer, while 2.5 leaves isInteger at 0 and ends in the error below.
    if (isInteger && lua_type(L, 1) == LUA_TNUMBER) {
        lua_pushinteger(L, value);
        if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL) {
            lua_pushinteger(L, value);
            return 1;
        }
    }
    return luaL_error(L, "%s is not a value of %s", luaL_tolstring(L, 1, nullptr),
                      lua_tostring(L, lua_upvalueindex(3)));
}

// Pushes the enumeration table and its value -> name table (callers restore the stack).
void pushEnum(lua_State* L, std::string_view qualifiedName) {
    pushNamespace(L, qualifiedName);
    lua_getfield(L, -1, "From");
    // The C function pointer is what marks a table as an enumeration. Upvalue 2 lands above From,
    // and removing From leaves the enumeration table at -2 and the value map at -1.
    if (lua_tocfunction(L, -1) != from || !lua_getupvalue(L, -1, 2))
        throw std::logic_error("'" + std::string(qualifiedName) + "' is not an enumeration");
    lua_remove(L, -2);
}

}  // namespace

void createEnum(lua_State* L, std::string_view qualifiedName) {
    StackGuard guard(L);
    pushNamespace(L, qualifiedName);
    lua_getfield(L, -1, "From");
    if (lua_tocfunction(L, -1) == from) {
        lua_pop(L, 2);
        return;
    }
    lua_pop(L, 1);
    coreOf(L).enums.push_back({std::string(qualifiedName), {}});
    // The closure refers to the same two tables that addEnumValue fills later, so From sees new
    // values without being rebuilt.
    lua_pushvalue(L, -1);
    lua_newtable(L);
    lua_pushlstring(L, qualifiedName.data(), qualifiedName.size());
    lua_pushcclosure(L, from, 3);
    lua_setfield(L, -2, "From");
    lua_pop(L, 1);
}

// Two names may share a value: both stay in the table, while the value -> name map keeps the one
// added last.
void addEnumValue(lua_State* L, std::string_view qualifiedName, std::string_view name, lua_Integer value) {
    if (name == "From") throw std::logic_error("an enumeration value cannot be named From");
    StackGuard guard(L);
    pushEnum(L, qualifiedName);
    lua_pushinteger(L, value);
    lua_pushlstring(L, name.data(), name.size());
    lua_rawset(L, -3);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushinteger(L, value);
    lua_rawset(L, -4);
    lua_pop(L, 2);
    for (EnumRecord& record : coreOf(L).enums)
        if (record.name == qualifiedName) record.values.emplace_back(name, value);
}

}  // namespace lua::detail
