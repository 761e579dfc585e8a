// ClassInfo — the Lua tables of a class and the metamethods that read them.
#include "platform/lua/ClassInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/lua/Box.h"
#include "platform/lua/ClassOf.h"
#include "platform/lua/Error.h"
#include "platform/lua/Namespace.h"
#include "platform/lua/ScriptNames.h"

namespace lua::detail {
namespace {

// Builds the Lua tables behind each host class and answers script reads and writes through them.
// createTables comes first, because publish, setBase and addProperty use the references it stores.
// Properties sit in the members or statics table as light userdata pointing to a Property, which
// is how the index functions tell them from ordinary values. Each index closure carries its lookup
// table as upvalue 1 and the ClassInfo, fetched here, as upvalue 2. publish hangs the class table
// in its namespace, and setBase links the lookup tables to those of the base.
ClassInfo& classUpvalue(lua_State* L) {
    return *static_cast<ClassInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
}

// Only real strings are converted, because lua_tostring would change a number in place; a key of 5
// is reported as "number".
const char* keyText(lua_State* L, int index) {
    return lua_type(L, index) == LUA_TSTRING ? lua_tostring(L, index) : luaL_typename(L, index);
}

// __index of instances: upvalue 1 members, upvalue 2 the class.
int instanceIndex(lua_State* L) {
    // The lookup consumes a copy of the key, so the object and key stay at 1 and 2 for the getter
    // or fallback. It is not a raw lookup, since inherited members are found through the __index
    // that chain sets.
    lua_pushvalue(L, 2);
    switch (lua_gettable(L, lua_upvalueindex(1))) {
    case LUA_TLIGHTUSERDATA: {
        const auto* property = static_cast<const Property*>(lua_touserdata(L, -1));
        // The getter must find the stack as Lua passed it.
        lua_pop(L, 1);
        return property->get(L, *property);
    }
    case LUA_TNIL:
        if (const lua_CFunction fallback = classUpvalue(L).indexFallback) {
            lua_pop(L, 1);
            return fallback(L);
        }
        // The nil from the lookup is still on top and becomes the result.
        return 1;
    default:
        return 1;
    }
}

// __newindex of instances: properties and container elements only; a write
// that has nowhere to go is an error rather than a silently lost value.
int instanceNewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    const int kind = lua_gettable(L, lua_upvalueindex(1));
    const ClassInfo& cls = classUpvalue(L);
    if (kind == LUA_TLIGHTUSERDATA) {
        const auto* property = static_cast<const Property*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        if (!property->set) return luaL_error(L, "property '%s' is read-only", property->name.c_str());
        return property->set(L, *property);
    }
    // Only a missing key reaches the fallback, so a container element cannot replace a registered
    // member.
    if (kind == LUA_TNIL && cls.newIndexFallback) {
        lua_pop(L, 1);
        return cls.newIndexFallback(L);
    }
    if (kind == LUA_TFUNCTION)
        return luaL_error(L, "cannot assign to method '%s' of %s", keyText(L, 2), cls.name.c_str());
    return luaL_error(L, "%s has no member '%s'", cls.name.c_str(), keyText(L, 2));
}

// __index of class tables: static properties, then the base class table.
int staticIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    if (lua_gettable(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
        const auto* property = static_cast<const Property*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        return property->get(L, *property);
    }
    const ClassInfo& cls = classUpvalue(L);
    // No static property matched, so the base's class table is asked, and its own metatable
    // carries the search further up. A base without a published class table is skipped, leaving
    // the lookup's result on top.
    if (cls.base && cls.base->classTable != LUA_NOREF) {
        pushRef(L, cls.base->classTable);
        lua_pushvalue(L, 2);
        lua_gettable(L, -2);
    }
    return 1;
}

// Lua calls __newindex only for keys absent from the class table itself. Properties are stored in
// statics instead, so repeated assignments to one keep coming here.
int staticNewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    if (lua_gettable(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
        const auto* property = static_cast<const Property*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        if (!property->set) return luaL_error(L, "static member '%s' is read-only", property->name.c_str());
        return property->set(L, *property);
    }
    return luaL_error(L, "%s has no static member '%s'", classUpvalue(L).name.c_str(), keyText(L, 2));
}

// The push order fixes the upvalue numbers the index functions rely on. `table` must be an
// absolute index, as it is used after the closure is pushed, and cls must stay at its address for
// as long as the closure can run.
void setClosure(lua_State* L, int table, const char* event, lua_CFunction function, int lookup, ClassInfo& cls) {
    pushRef(L, lookup);
    lua_pushlightuserdata(L, &cls);
    lua_pushcclosure(L, function, 2);
    lua_setfield(L, table, event);
}

// Lookups in `table` that miss go on to `base`.
void chain(lua_State* L, int table, int base) {
    // A fresh metatable replaces any earlier one, so chaining again to a refined base drops the
    // old link.
    pushRef(L, table);
    lua_createtable(L, 0, 1);
    pushRef(L, base);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

}  // namespace

void createTables(lua_State* L, ClassInfo& cls) {
    lua_newtable(L);
    // luaL_ref pops the table, so the stack is level again before the next one is made.
    cls.members = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_newtable(L);
    cls.statics = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_createtable(L, 0, 8);
    const int metatable = lua_gettop(L);
    setClosure(L, metatable, "__index", instanceIndex, cls.members, cls);
    setClosure(L, metatable, "__newindex", instanceNewIndex, cls.members, cls);
    installBoxMetamethods(L, metatable);
    // getmetatable in a script returns this name instead of the real metatable, keeping the
    // metamethods out of reach.
    lua_pushstring(L, cls.name.c_str());
    lua_setfield(L, metatable, "__metatable");
    cls.metatable = luaL_ref(L, LUA_REGISTRYINDEX);
}

void publish(lua_State* L, ClassInfo& cls, std::string_view qualifiedName) {
    // Publishing again under the same name does nothing; a second name for the type is an error.
    if (cls.published) {
        if (cls.name == qualifiedName) return;
        throw std::logic_error("type already registered as " + cls.name + ", not " + std::string(qualifiedName));
    }
    // "KSFramework.Main" splits into parent "KSFramework" and leaf "Main"; "Main" has an empty
    // parent; "A." has an empty leaf and is refused.
    const std::size_t dot = qualifiedName.rfind('.');
    const std::string_view parent = dot == std::string_view::npos ? std::string_view() : qualifiedName.substr(0, dot);
    const std::string_view leaf = dot == std::string_view::npos ? qualifiedName : qualifiedName.substr(dot + 1);
    if (leaf.empty()) throw std::logic_error("bad class name '" + std::string(qualifiedName) + "'");

    const int top = lua_gettop(L);
    pushNamespace(L, parent);
    const int space = lua_gettop(L);
    lua_pushlstring(L, leaf.data(), leaf.size());
    const int key = lua_gettop(L);
    // The lookup pops this copy; the original key is needed again for the store.
    lua_pushvalue(L, key);
    const int kind = lua_rawget(L, space);
    // A plain table already there holds nested names ("A.B" made before "A");
    // it becomes the class table.
    if (kind == LUA_TNIL) {
        lua_pop(L, 1);
        lua_newtable(L);
    } else if (kind != LUA_TTABLE || lua_getmetatable(L, -1)) {
        // Taken means a non-table value or a table with a metatable, such as another class's
        // table, which gets one below.
        lua_settop(L, top);
        throw std::logic_error("'" + std::string(qualifiedName) + "' is already taken");
    }
    // The table is on top in both cases, as lua_getmetatable pushes nothing when there is none.
    const int table = lua_gettop(L);
    lua_pushvalue(L, key);
    lua_pushvalue(L, table);
    lua_rawset(L, space);

    // Must be worked out before the name is overwritten.
    const bool renamed = cls.name != qualifiedName;
    cls.name = qualifiedName;
    cls.published = true;
    ScriptNames::record(qualifiedName, *cls.type);
    lua_createtable(L, 0, 3);
    setClosure(L, lua_gettop(L), "__index", staticIndex, cls.statics, cls);
    setClosure(L, lua_gettop(L), "__newindex", staticNewIndex, cls.statics, cls);
    lua_setmetatable(L, table);
    // luaL_ref pops what it stores, so it gets a copy.
    lua_pushvalue(L, table);
    cls.classTable = luaL_ref(L, LUA_REGISTRYINDEX);

    // The instance metatable was made under the record's earlier name.
    if (renamed) {
        pushRef(L, cls.metatable);
        lua_pushstring(L, cls.name.c_str());
        lua_setfield(L, -2, "__metatable");
    }
    lua_settop(L, top);
}

void setBase(lua_State* L, ClassInfo& cls, ClassInfo& base, void* (*upcast)(void*)) {
    // Naming the same base again is harmless.
    if (cls.base == &base) return;
    // A base that derives from the present one refines it (a component
    // class naming its own component base); any other is a second base.
    bool refines = false;
    // With present base A and a new base B deriving from A, the walk goes B, A and finds the
    // match. Without a present base the loop does not run and the check below passes.
    for (const ClassInfo* up = &base; up && cls.base; up = up->base)
        if (up == cls.base) refines = true;
    if (cls.base && !refines) throw std::logic_error(cls.name + " already has the base " + cls.base->name);
    // A cycle would make this walk and the chained __index lookups endless. Both checks come
    // before any change, so a throw leaves the class as it was.
    for (const ClassInfo* up = &base; up; up = up->base)
        if (up == &cls) throw std::logic_error(cls.name + " cannot derive from itself");
    cls.base = &base;
    // Converts to the direct base only, so it has to change together with cls.base.
    cls.upcast = upcast;
    chain(L, cls.members, base.members);
    chain(L, cls.statics, base.statics);
}

// Registers a named accessor and returns it for the caller to fill in. `get` must be set before a
// script reads the member, as the index functions call it unchecked; a null `set` makes it
// read-only.
Property& addProperty(lua_State* L, ClassInfo& cls, std::string_view name, MemberKind kind,
                      std::string (*type)(lua_State*)) {
    const int top = lua_gettop(L);
    pushRef(L, isStatic(kind) ? cls.statics : cls.members);
    // The key stays below the lookup's result for the store that follows.
    lua_pushlstring(L, name.data(), name.size());
    lua_pushvalue(L, -1);
    // The raw lookup sees this class's own table only, so a name already used by a base can be
    // registered again here.
    if (lua_rawget(L, -3) != LUA_TNIL) {
        lua_settop(L, top);
        throw std::logic_error("'" + memberName(cls, name) + "' is already registered");
    }
    lua_pop(L, 1);
    // The Lua table keeps this element's raw address, so the container must not move elements as
    // it grows.
    Property& property = coreOf(L).properties.emplace_back();
    // The full name is copied now, for error messages; a later rename of the class would not reach
    // it.
    property.name = memberName(cls, name);
    property.owner = &cls;
    lua_pushlightuserdata(L, &property);
    lua_rawset(L, -3);
    lua_settop(L, top);
    cls.record.push_back({std::string(name), kind, &property, nullptr, type});
    return property;
}

// Replaces whatever the event held, including the __tostring and __eq that installBoxMetamethods
// put there.
void setMetamethod(lua_State* L, ClassInfo& cls, const char* event, lua_CFunction function) {
    pushRef(L, cls.metatable);
    lua_pushcfunction(L, function);
    lua_setfield(L, -2, event);
    lua_pop(L, 1);
}

std::string demangle(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free; on failure the raw type
    // name is returned.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

std::string unregisteredName(const std::type_info& type) {
    // A name recorded by publish wins, so messages use the script's name for the type where there
    // is one.
    const std::string* scriptName = ScriptNames::nameOf(type);
    return scriptName ? *scriptName : demangle(type);
}

// An allow list: events such as __index and __gc are refused, since replacing them would cut off
// member lookup or the Box destructor.
void checkOperatorEvent(std::string_view event) {
    static constexpr std::string_view kEvents[] = {"__add", "__sub",  "__mul", "__div",    "__mod",    "__pow",
                                                   "__unm", "__idiv", "__eq",  "__lt",     "__le",     "__concat",
                                                   "__len", "__band", "__bor", "__bxor",   "__shl",    "__shr",
                                                   "__bnot", "__tostring"};
    for (std::string_view allowed : kEvents)
        if (event == allowed) return;
    throw std::logic_error("'" + std::string(event) + "' is not an operator a class can define");
}

std::string memberName(const ClassInfo& cls, std::string_view member) {
    std::string name;
    // The 1 is for the dot: "KSFramework.Main" and "LuaPath" need 16 + 1 + 7 = 24 characters.
    name.reserve(cls.name.size() + 1 + member.size());
    name += cls.name;
    name += '.';
    name += member;
    return name;
}

}  // namespace lua::detail
