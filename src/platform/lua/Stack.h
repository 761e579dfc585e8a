// Stack — how each host type crosses the Lua stack.
//
// For a type T, Stack<T> offers:
//   name(L)          the kind as messages name it: "integer", "KSFramework.Main"
//   score(L, i)      how well the value at i fits: 2 exactly, 1 by conversion, 0 not
//   get(L, i, site)  the value at i as a T; throws lua::Error naming `site`
//   push(L, value)
//
// Conversions follow Lua's own C API: an integer parameter takes integers,
// floats with an exact integer value and numeric strings (lua_tointegerx) and
// must fit the C++ type; a number takes numbers and numeric strings; a string
// takes strings and numbers.  A boolean takes booleans and nil (false).  Host
// pointers, shared_ptrs, handles and callbacks take nil as null or empty.
// Host objects: see Objects.h.  Containers and std::function callbacks have
// their Stack in Container.h and Callback.h (Class.h includes both).
#pragma once

#include <lua.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/Bytes.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/lua/Box.h"
#include "platform/lua/ClassOf.h"
#include "platform/lua/Function.h"
#include "platform/lua/Objects.h"
#include "platform/lua/Table.h"
#include "platform/lua/Value.h"

namespace lua {

// Where a value is taken from, for messages.
struct Site {
    static constexpr int kValue = 0;    // the value assigned to a field or property
    static constexpr int kSelf = -1;    // the object a method is called on
    static constexpr int kResult = -2;  // the result of a Lua callback
    const char* function;               // qualified script name
    int number;                         // argument number (1 = first declared parameter) or one of the above
};

namespace detail {

[[noreturn]] void badValue(lua_State* L, int index, const Site& site, const std::string& expected);
[[noreturn]] void badInteger(lua_State* L, int index, const Site& site);
[[noreturn]] void outOfRange(lua_State* L, int index, const Site& site);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
template <class T>
struct IsSmartHandle : std::false_type {};
template <class T>
struct IsSmartHandle<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsSmartHandle<engine::Ref<T>> : std::true_type {};
template <class T>
struct IsContainer : std::false_type {};
template <class E, class A>
struct IsContainer<std::vector<E, A>> : std::bool_constant<!std::is_same_v<std::vector<E, A>, base::Bytes>> {};
template <class K, class V, class C, class A>
struct IsContainer<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsContainer<std::unordered_map<K, V, H, E, A>> : std::true_type {};

}  // namespace detail

template <class T>
concept Container = detail::IsContainer<T>::value;

// Class types with a way across of their own: strings, byte arrays, values,
// handles, smart pointers to host objects, optionals and callbacks.
template <class T>
concept CrossesOnItsOwn = std::same_as<T, std::string> || std::same_as<T, std::string_view> ||
                          std::same_as<T, base::Bytes> || std::same_as<T, Value> || std::same_as<T, Table> ||
                          std::same_as<T, Function> || std::same_as<T, Reference> || detail::IsOptional<T>::value ||
                          detail::IsStdFunction<T>::value || detail::IsSmartHandle<T>::value;

// Class types that cross as host objects (containers included).
template <class T>
concept HostClass = std::is_class_v<T> && !CrossesOnItsOwn<T>;

template <class T>
struct Stack;

template <>
struct Stack<bool> {
    static std::string name(lua_State*) { return "boolean"; }
    static int score(lua_State* L, int index) noexcept {
        const int kind = lua_type(L, index);
        return kind == LUA_TBOOLEAN ? 2 : kind <= LUA_TNIL ? 1 : 0;
    }
    static bool get(lua_State* L, int index, const Site& site) {
        const int kind = lua_type(L, index);
        if (kind == LUA_TBOOLEAN) return lua_toboolean(L, index);
        if (kind <= LUA_TNIL) return false;
        detail::badValue(L, index, site, "boolean");
    }
    static void push(lua_State* L, bool value) { lua_pushboolean(L, value); }
};

template <class T>
    requires(std::integral<T> && !std::same_as<T, bool>)
struct Stack<T> {
    // 64-bit types take every Lua integer (unsigned ones modulo 2^64, as Lua's
    // own unsigned operations read them); narrower ones must fit.
    static constexpr bool fits(lua_Integer value) noexcept {
        if constexpr (sizeof(T) >= sizeof(lua_Integer)) {
            return true;
        } else {
            return value >= static_cast<lua_Integer>(std::numeric_limits<T>::min()) &&
                   value <= static_cast<lua_Integer>(std::numeric_limits<T>::max());
        }
    }
    static std::string name(lua_State*) { return "integer"; }
    static int score(lua_State* L, int index) noexcept {
        int isInteger = 0;
        const lua_Integer value = lua_tointegerx(L, index, &isInteger);
        if (!isInteger || !fits(value)) return 0;
        return lua_isinteger(L, index) ? 2 : 1;
    }
    static T get(lua_State* L, int index, const Site& site) {
        int isInteger = 0;
        const lua_Integer value = lua_tointegerx(L, index, &isInteger);
        if (!isInteger) [[unlikely]]
            detail::badInteger(L, index, site);
        if (!fits(value)) [[unlikely]]
            detail::outOfRange(L, index, site);
        return static_cast<T>(value);
    }
    static void push(lua_State* L, T value) { lua_pushinteger(L, static_cast<lua_Integer>(value)); }
};

template <std::floating_point T>
struct Stack<T> {
    static std::string name(lua_State*) { return "number"; }
    static int score(lua_State* L, int index) noexcept {
        if (lua_type(L, index) == LUA_TNUMBER) return lua_isinteger(L, index) ? 1 : 2;
        return lua_isnumber(L, index) ? 1 : 0;
    }
    static T get(lua_State* L, int index, const Site& site) {
        int isNumber = 0;
        const lua_Number value = lua_tonumberx(L, index, &isNumber);
        if (!isNumber) [[unlikely]]
            detail::badValue(L, index, site, "number");
        return static_cast<T>(value);
    }
    static void push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
};

template <class E>
    requires std::is_enum_v<E>
struct Stack<E> {
    using Underlying = Stack<std::underlying_type_t<E>>;
    static std::string name(lua_State* L) { return Underlying::name(L); }
    static int score(lua_State* L, int index) noexcept { return Underlying::score(L, index); }
    static E get(lua_State* L, int index, const Site& site) { return static_cast<E>(Underlying::get(L, index, site)); }
    static void push(lua_State* L, E value) { Underlying::push(L, static_cast<std::underlying_type_t<E>>(value)); }
};

namespace detail {

inline int stringScore(lua_State* L, int index) noexcept {
    const int kind = lua_type(L, index);
    return kind == LUA_TSTRING ? 2 : kind == LUA_TNUMBER ? 1 : 0;
}

// The string at `index` (a number is converted in place, as Lua does).
inline std::string_view stringAt(lua_State* L, int index, const Site& site) {
    std::size_t length = 0;
    const char* text = lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER
                           ? lua_tolstring(L, index, &length)
                           : nullptr;
    if (!text) [[unlikely]]
        badValue(L, index, site, "string");
    return {text, length};
}

}  // namespace detail

template <>
struct Stack<std::string_view> {
    static std::string name(lua_State*) { return "string"; }
    static int score(lua_State* L, int index) noexcept { return detail::stringScore(L, index); }
    static std::string_view get(lua_State* L, int index, const Site& site) { return detail::stringAt(L, index, site); }
    static void push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
};

template <>
struct Stack<std::string> {
    static std::string name(lua_State*) { return "string"; }
    static int score(lua_State* L, int index) noexcept { return detail::stringScore(L, index); }
    static std::string get(lua_State* L, int index, const Site& site) {
        return std::string(detail::stringAt(L, index, site));
    }
    static void push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
};

template <>
struct Stack<const char*> {
    static std::string name(lua_State*) { return "string"; }
    static int score(lua_State* L, int index) noexcept { return detail::stringScore(L, index); }
    static const char* get(lua_State* L, int index, const Site& site) {
        return detail::stringAt(L, index, site).data();
    }
    static void push(lua_State* L, const char* value) {
        if (value)
            lua_pushstring(L, value);
        else
            lua_pushnil(L);
    }
};

// Byte arrays are Lua strings, and only strings: a number is not a byte array.
template <>
struct Stack<base::Bytes> {
    static std::string name(lua_State*) { return "string"; }
    static int score(lua_State* L, int index) noexcept { return lua_type(L, index) == LUA_TSTRING ? 2 : 0; }
    static base::Bytes get(lua_State* L, int index, const Site& site) {
        if (lua_type(L, index) != LUA_TSTRING) [[unlikely]]
            detail::badValue(L, index, site, "string");
        std::size_t length = 0;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(lua_tolstring(L, index, &length));
        return base::Bytes(bytes, bytes + length);
    }
    static void push(lua_State* L, const base::Bytes& value) {
        lua_pushlstring(L, reinterpret_cast<const char*>(value.data()), value.size());
    }
};

template <>
struct Stack<Value> {
    static std::string name(lua_State*) { return "any"; }
    static int score(lua_State*, int) noexcept { return 1; }
    static Value get(lua_State* L, int index, const Site&) { return Value::fromStack(L, index); }
    static void push(lua_State* L, const Value& value) { value.push(L); }
};

namespace detail {

// Tables and functions as handles; nil is the empty handle.
template <class Handle, int Kind>
struct HandleStack {
    static std::string name(lua_State*) { return lua_typename(nullptr, Kind); }
    static int score(lua_State* L, int index) noexcept {
        const int kind = lua_type(L, index);
        return kind == Kind ? 2 : kind <= LUA_TNIL ? 1 : 0;
    }
    static Handle get(lua_State* L, int index, const Site& site) {
        const int kind = lua_type(L, index);
        if (kind == Kind) return Handle::fromStack(L, index);
        if (kind <= LUA_TNIL) return Handle();
        badValue(L, index, site, name(L));
    }
    // An empty handle is nil; a disposed or stale one throws StaleHandle.
    static void push(lua_State* L, const Handle& handle) {
        if (handle.empty())
            lua_pushnil(L);
        else
            handle.push(L);
    }
};

}  // namespace detail

template <>
struct Stack<Table> : detail::HandleStack<Table, LUA_TTABLE> {};
template <>
struct Stack<Function> : detail::HandleStack<Function, LUA_TFUNCTION> {};

template <class T>
struct Stack<std::optional<T>> {
    static std::string name(lua_State* L) { return Stack<T>::name(L) + " or nil"; }
    static int score(lua_State* L, int index) noexcept {
        return lua_type(L, index) <= LUA_TNIL ? 1 : Stack<T>::score(L, index);
    }
    static std::optional<T> get(lua_State* L, int index, const Site& site) {
        if (lua_type(L, index) <= LUA_TNIL) return std::nullopt;
        return Stack<T>::get(L, index, site);
    }
    static void push(lua_State* L, const std::optional<T>& value) {
        if (value)
            Stack<T>::push(L, *value);
        else
            lua_pushnil(L);
    }
};

namespace detail {

// The box at `index` as a T: the object (null when dead), whether it fits,
// and how well (2 for the exact class).
template <class T>
struct BoxedObject {
    T* object = nullptr;
    bool fits = false;
    bool exact = false;
};

template <class T>
BoxedObject<T> boxedObject(lua_State* L, int index) noexcept {
    BoxedObject<T> found;
    const Box* box = toBox(L, index);
    if (!box) return found;
    const ClassInfo& target = classOf<T>(L);
    found.object = objectAs<T>(*box, target, found.fits);
    found.exact = box->cls == &target;
    return found;
}

}  // namespace detail

template <HostClass T>
struct Stack<T*> {
    static std::string name(lua_State* L) { return detail::classOf<T>(L).name; }
    static int score(lua_State* L, int index) noexcept {
        if (lua_type(L, index) <= LUA_TNIL) return 1;
        const auto found = detail::boxedObject<T>(L, index);
        if (!found.fits) return 0;
        return found.exact && found.object ? 2 : 1;
    }
    // Null for nil and for a dead object.
    static T* get(lua_State* L, int index, const Site& site) {
        if (lua_type(L, index) <= LUA_TNIL) return nullptr;
        const auto found = detail::boxedObject<T>(L, index);
        if (!found.fits) [[unlikely]]
            detail::badValue(L, index, site, name(L));
        return found.object;
    }
    // A live object, for reference parameters and self.
    static T* getLive(lua_State* L, int index, const Site& site) {
        const auto found = detail::boxedObject<T>(L, index);
        if (!found.object) [[unlikely]]
            detail::badValue(L, index, site, name(L));
        return found.object;
    }
    static int scoreLive(lua_State* L, int index) noexcept {
        const auto found = detail::boxedObject<T>(L, index);
        return found.object ? (found.exact ? 2 : 1) : 0;
    }
    static void push(lua_State* L, const T* object) { detail::pushRawObject(L, object); }
};

template <HostClass T>
struct Stack<const T*> : Stack<T*> {};

template <HostClass T>
struct Stack<std::shared_ptr<T>> {
    static std::string name(lua_State* L) { return Stack<T*>::name(L); }
    static int score(lua_State* L, int index) noexcept {
        if constexpr (Container<T>)
            if (lua_type(L, index) == LUA_TTABLE) return 1;
        return Stack<T*>::score(L, index);
    }
    static std::shared_ptr<T> get(lua_State* L, int index, const Site& site) {
        if constexpr (Container<T>)
            if (lua_type(L, index) == LUA_TTABLE) return std::make_shared<T>(Stack<T>::fromTable(L, index, site));
        T* object = Stack<T*>::get(L, index, site);
        if (!object) return nullptr;
        const detail::Box* box = detail::toBox(L, index);
        std::shared_ptr<void> keeper = box->slot.owner ? box->slot.owner : box->slot.watch.lock();
        return std::shared_ptr<T>(std::move(keeper), object);
    }
    static void push(lua_State* L, const std::shared_ptr<T>& object) { detail::pushSharedObject(L, object); }
};

template <EngineObject T>
struct Stack<engine::Ref<T>> {
    static std::string name(lua_State* L) { return Stack<T*>::name(L); }
    static int score(lua_State* L, int index) noexcept { return Stack<T*>::score(L, index); }
    static engine::Ref<T> get(lua_State* L, int index, const Site& site) {
        return engine::Ref<T>(Stack<T*>::get(L, index, site));
    }
    static void push(lua_State* L, const engine::Ref<T>& ref) { detail::pushEngineObject(L, ref.get()); }
};

// A host object by value: taken as a copy of a live object, pushed as a new
// object owned by its handle.
template <HostClass T>
    requires(!Container<T>)
struct Stack<T> {
    static std::string name(lua_State* L) { return Stack<T*>::name(L); }
    static int score(lua_State* L, int index) noexcept { return Stack<T*>::scoreLive(L, index); }
    static T get(lua_State* L, int index, const Site& site) { return *Stack<T*>::getLive(L, index, site); }
    static void push(lua_State* L, const T& value) { detail::pushSharedObject(L, std::make_shared<T>(value)); }
    static void push(lua_State* L, T&& value) { detail::pushSharedObject(L, std::make_shared<T>(std::move(value))); }
};

// A started routine crosses as Engine.RoutineHandle; the empty handle (none
// started, or one cleared) is nil both ways, so that `if handle then` asks
// whether there is a routine.
template <>
struct Stack<engine::RoutineHandle> {
    using Handle = engine::RoutineHandle;
    static std::string name(lua_State* L) { return Stack<Handle*>::name(L); }
    static int score(lua_State* L, int index) noexcept { return Stack<Handle*>::score(L, index); }
    static Handle get(lua_State* L, int index, const Site& site) {
        if (lua_type(L, index) <= LUA_TNIL) return Handle();
        return *Stack<Handle*>::getLive(L, index, site);
    }
    static void push(lua_State* L, const Handle& handle) {
        if (handle.valid())
            detail::pushSharedObject(L, std::make_shared<Handle>(handle));
        else
            lua_pushnil(L);
    }
};

}  // namespace lua
