// ClassInfo — what the glue knows about one host type in one environment: its
// script name, its base, its properties, and the Lua tables that carry its
// members.
//
// Lua side of a class:
//   members    instance methods (functions) and properties (light userdata
//              pointing at a Property); chained to the base's members
//   statics    static properties; chained to the base's statics
//   metatable  of every userdata of the class: __index/__newindex over
//              `members`, __gc, __tostring, __eq, and container hooks
//   class table  the script-visible table ("KSFramework.Main"): static
//              methods stored raw, static properties through its metatable,
//              constructors as its __call
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/lua/MemberKind.h"

namespace lua::detail {

struct ClassInfo;

struct Property {
    std::string name;  // qualified, for messages: "KSFramework.Main.Instance"
    // The class it was registered on, so that a read finds its record
    // without looking it up.
    const ClassInfo* owner = nullptr;
    // Pushes the value (instance at stack index 1) and returns 1.
    int (*get)(lua_State* L, const Property& self) = nullptr;
    // Takes the value from stack index 3; null for a read-only property.
    int (*set)(lua_State* L, const Property& self) = nullptr;
    // The field pointer or accessor functions, as the registering template wrote them.
    alignas(std::max_align_t) unsigned char target[32] = {};
};

// One registered member as scripts see it; the names of its types are asked
// for only when the API is listed, once every class has its script name.
// An overload set is one record per overload.
struct MemberRecord {
    std::string name;  // "" for a constructor
    MemberKind kind = MemberKind::Method;
    const Property* property = nullptr;  // of a field or property: read-only without a setter
    // Functions: the parameters' type names ("..." for the trailing rest).
    std::vector<std::string> (*parameters)(lua_State* L) = nullptr;
    // A function's result ("" for none, "..." for several values), or the
    // value of a field or property.
    std::string (*type)(lua_State* L) = nullptr;
};

struct ClassInfo {
    std::string name;  // the script name once published, the C++ name before
    const std::type_info* type = nullptr;
    bool published = false;
    ClassInfo* base = nullptr;
    void* (*upcast)(void*) = nullptr;  // a pointer to this type -> to the base type
    ClassInfo& (*self)(lua_State*) = nullptr;  // this record, found again from any environment

    int metatable = LUA_NOREF;  // registry references
    int members = LUA_NOREF;
    int statics = LUA_NOREF;
    int classTable = LUA_NOREF;

    // Containers: element access for keys that are not members.
    lua_CFunction indexFallback = nullptr;     // self 1, key 2
    lua_CFunction newIndexFallback = nullptr;  // self 1, key 2, value 3

    // Every registration, in order; a deque, as a class gathers its records
    // one by one and a vector would move them all at each growth.
    std::deque<MemberRecord> record;
};

// Creates members, statics and the instance metatable of a new record.
void createTables(lua_State* L, ClassInfo& cls);
// Makes the class visible to scripts under a dotted name; registering a type
// again under the same name is allowed and adds to it.
void publish(lua_State* L, ClassInfo& cls, std::string_view qualifiedName);
// A second base throws std::logic_error, unless it derives from the
// present one, which it then replaces.
void setBase(lua_State* L, ClassInfo& cls, ClassInfo& base, void* (*upcast)(void*));
// A new property under `name`: in members, or in statics for the static
// kinds; recorded with its kind and value type (nullptr: left unrecorded).
Property& addProperty(lua_State* L, ClassInfo& cls, std::string_view name, MemberKind kind,
                      std::string (*type)(lua_State*));
// Sets a metamethod of the instance metatable (containers: __len, __pairs).
void setMetamethod(lua_State* L, ClassInfo& cls, const char* event, lua_CFunction function);
// Pushes the registry value `ref`.
inline void pushRef(lua_State* L, int ref) { lua_rawgeti(L, LUA_REGISTRYINDEX, ref); }
// Throws std::logic_error unless `event` is one a class may define
// (Class::metamethod).
void checkOperatorEvent(std::string_view event);
// "KSFramework.Main.GetData"
std::string memberName(const ClassInfo& cls, std::string_view member);

}  // namespace lua::detail
