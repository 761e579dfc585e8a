// ClassOf — the class record of a C++ type in an environment, made on first use.
//
// A type that is pushed or asked for before (or without) being registered
// still gets a record, so its objects cross as handles: under its script name
// when it has one (an engine class, or a class another environment
// registered), else under its C++ name.  Registering it later publishes that
// same record.
#pragma once

#include <lua.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/lua/ClassInfo.h"
#include "platform/lua/Core.h"

namespace lua::detail {

std::string demangle(const std::type_info& type);
// The name a record starts with when it is not made for a registration: the
// type's script name once it has one (in any environment), else its C++ name.
std::string unregisteredName(const std::type_info& type);

// Set-up a record gets when it is made; the containers' members (Container.h).
template <class T>
struct ClassSetup {
    static void install(lua_State*, ClassInfo&) {}
};
template <class E, class A>
struct ClassSetup<std::vector<E, A>>;
template <class K, class V, class C, class A>
struct ClassSetup<std::map<K, V, C, A>>;
template <class K, class V, class H, class E, class A>
struct ClassSetup<std::unordered_map<K, V, H, E, A>>;

template <class T>
ClassInfo& classOf(lua_State* L);

// Every engine component class derives from engine::Component's record from
// the start, so what all components can do (running routines) is
// registered once, on that class, and no component's glue can forget it.
template <class T>
    requires(std::is_base_of_v<engine::Component, T> && !std::is_same_v<T, engine::Component>)
struct ClassSetup<T> {
    static void install(lua_State* L, ClassInfo& cls) {
        setBase(L, cls, classOf<engine::Component>(L), [](void* object) -> void* {
            return static_cast<engine::Component*>(static_cast<T*>(object));
        });
    }
};

template <class T>
[[gnu::noinline]] ClassInfo& makeClass(lua_State* L, std::string name) {
    auto info = std::make_unique<ClassInfo>();
    info->type = &typeid(T);
    info->name = std::move(name);
    info->self = &classOf<T>;
    ClassInfo& cls = coreOf(L).addClass(typeSlot<T>(), std::move(info));
    createTables(L, cls);
    ClassSetup<T>::install(L, cls);
    return cls;
}

template <class T>
ClassInfo& classOf(lua_State* L) {
    if (ClassInfo* known = coreOf(L).classAt(typeSlot<T>())) return *known;
    return makeClass<T>(L, unregisteredName(typeid(T)));
}

// The record of T for its registration under `qualifiedName` (Class): a new
// one starts with that name, as publishing gives it that name anyway.
template <class T>
ClassInfo& classToRegister(lua_State* L, std::string_view qualifiedName) {
    if (ClassInfo* known = coreOf(L).classAt(typeSlot<T>())) return *known;
    return makeClass<T>(L, std::string(qualifiedName));
}

}  // namespace lua::detail
