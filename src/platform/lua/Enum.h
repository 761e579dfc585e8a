// Enum — registering a host enumeration: a table of names to integer values.
//
//   lua::Enum<XluaEventType>(env, "KSFramework.XluaEventType")
//       .value("LoginSuccess", XluaEventType::LoginSuccess);
//
// In Lua an enumeration value is its integer (KSFramework.XluaEventType
// .LoginSuccess == 0), and host parameters of the enumeration type take
// integers.  The table's function From(x) converts a number or a name to the
// value: From(0) and From("LoginSuccess") both give 0; anything that is not a
// value or a name of the enumeration is a Lua error.
#pragma once

#include <lua.hpp>

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/lua/Env.h"

namespace lua {

namespace detail {
// Makes (or finds) the enumeration table at `qualifiedName`, with its From.
void createEnum(lua_State* L, std::string_view qualifiedName);
void addEnumValue(lua_State* L, std::string_view qualifiedName, std::string_view name, lua_Integer value);
}  // namespace detail

template <class E>
    requires std::is_enum_v<E>
class Enum {
public:
    Enum(Env& env, std::string_view qualifiedName) : L_(env.state()), name_(qualifiedName) {
        detail::createEnum(L_, name_);
    }

    Enum& value(std::string_view name, E value) {
        detail::addEnumValue(L_, name_, name, static_cast<lua_Integer>(value));
        return *this;
    }

private:
    lua_State* L_;
    std::string name_;
};

}  // namespace lua
