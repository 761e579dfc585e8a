// Overloads — the script-callable functions of a class, and overload sets.
//
// Every registered function is a Thunk (a userdata holding the typed host
// function and the entry points the templates generated for it).  A name
// registered once is a C closure straight over its thunk: the call path is the
// entry, the argument conversions and the host call.  Registering the name
// again turns it into an overload set, a closure over all its thunks that
// scores each by the number and kinds of the Lua arguments and calls the best.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lua::detail {

struct ClassInfo;

struct Thunk {
    static constexpr std::uint32_t kMagic = 0x6b734c46;
    std::uint32_t magic = kMagic;
    int firstArgument = 1;  // stack index of the first declared parameter
    // Converts the arguments and calls (glue errors become Lua errors).
    int (*invoke)(lua_State* L, const Thunk& self) = nullptr;
    // How well the Lua arguments fit: -1 when they do not, higher is better.
    int (*score)(lua_State* L, const Thunk& self) noexcept = nullptr;
    // The parameters' type names: {"integer", "string"}.
    std::vector<std::string> (*parameters)(lua_State* L) = nullptr;
    const char* name = nullptr;  // qualified; stored in the thunk's own userdata
};

// The typed thunk a template fills in; `F` is a plain function or member pointer.
template <class F>
struct TypedThunk : Thunk {
    F function;
};

// An Operator is stored in the instance metatable under its event name.
enum class FunctionKind { Method, Static, Constructor, Operator };

// The thunk userdata at the top of the stack (popped) becomes `name` of `cls`:
// a method in its members, a static in its class table, a constructor
// (`name` ignored) as the class table's __call, or an operator in its
// instance metatable (replacing the shared __eq or __tostring there).  `entry` is the closure body
// used while the name has a single thunk.
void addFunction(lua_State* L, ClassInfo& cls, FunctionKind kind, std::string_view name, lua_CFunction entry);

// The closure body for a name with a single thunk.
template <class Binding>
int entry(lua_State* L) {
    return Binding::invoke(L, *static_cast<const Thunk*>(lua_touserdata(L, lua_upvalueindex(1))));
}

}  // namespace lua::detail
