// Accessors — the glue behind fields and properties: reading and writing a
// data member, a static variable, or a getter/setter pair.
//
// A write converts the new value before touching the target, so a value that
// does not fit is an error and leaves the old value in place.
#pragma once

#include <lua.hpp>

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "base/World.h"
#include "platform/lua/Binding.h"
#include "platform/lua/ClassInfo.h"
#include "platform/lua/Guard.h"
#include "platform/lua/Stack.h"

namespace lua::detail {

template <class T>
void storeTarget(Property& property, const T& target) {
    static_assert(sizeof(T) <= sizeof(property.target) && std::is_trivially_copyable_v<T>);
    std::memcpy(property.target, &target, sizeof(T));
}

template <class T>
T loadTarget(const Property& property) {
    T target;
    std::memcpy(&target, property.target, sizeof(T));
    return target;
}

// A value of type V from the stack, as a parameter of type V would receive it.
template <class V>
V takeValue(lua_State* L, int index, const Site& site) {
    using P = Param<V, false>;
    auto held = P::get(L, index, site);
    return P::pass(held);
}

inline Site valueSite(const Property& property) { return Site{property.name.c_str(), Site::kValue}; }

// The object an instance property is read or written on.  Properties are
// reached only through the __index and __newindex of a class metatable, and
// Lua calls those only for a userdata carrying that metatable (which scripts
// cannot take: it hides behind __metatable), so stack index 1 is a box; what
// remains to check is that its object is alive and of the property's class.
// This is the whole check, for any box.
template <class C>
[[gnu::noinline]] C& propertySelfOfAnyBox(lua_State* L, const Property& property, const Box* box) {
    bool fits = false;
    C* object = box ? objectAs<C>(*box, *property.owner, fits) : nullptr;
    if (!object) [[unlikely]]
        badValue(L, 1, Site{property.name.c_str(), Site::kSelf}, Stack<C*>::name(L));
    return *object;
}

// The same, with the common case inline: a host object (no engine object to
// ask whether it is alive) pushed as the property's own class.
template <class C>
C& propertySelf(lua_State* L, const Property& property) {
    const auto* box = static_cast<const Box*>(lua_touserdata(L, 1));
    if (box && box->cls == property.owner && !box->slot.engineObject && box->slot.pointer) [[likely]]
        return *static_cast<C*>(box->slot.pointer);
    return propertySelfOfAnyBox<C>(L, property, box);
}

// The same for a getter that answers for a dead object too: null for one
// (an engine object destroyed since the script got it).
template <class C>
C* propertySelfOrDead(lua_State* L, const Property& property) {
    const auto* box = static_cast<const Box*>(lua_touserdata(L, 1));
    bool fits = false;
    C* object = box ? objectAs<C>(*box, *property.owner, fits) : nullptr;
    if (!fits) [[unlikely]]
        badValue(L, 1, Site{property.name.c_str(), Site::kSelf}, Stack<C*>::name(L));
    return object;
}

// Whether a getter is a plain function taking its object by pointer: such a
// getter is asked about a dead object as well (UI.Object.isDisposed).
template <class G>
constexpr bool takesSelfByPointer() {
    if constexpr (std::is_member_function_pointer_v<G> || std::is_same_v<typename Callable<G>::Params, TypeList<>>)
        return false;
    else
        return std::is_pointer_v<typename Front<typename Callable<G>::Params>::type>;
}

// A field's target: the data member, and the member function of the class
// run after each write by a script (null: none).
template <class C, class V, class H>
struct FieldTarget {
    V C::*member;
    void (H::*written)();
};

// Fields and accessors of instances take their object as an `Owner`, the
// class they were registered on.
template <class Owner, class C, class V, class H>
int getField(lua_State* L, const Property& property) {
    return guarded(L, [&] {
        Owner& self = propertySelf<Owner>(L, property);
        Stack<std::remove_cv_t<V>>::push(L, self.*loadTarget<FieldTarget<C, V, H>>(property).member);
        return 1;
    });
}

template <class Owner, class C, class V, class H>
int setField(lua_State* L, const Property& property) {
    return guarded(L, [&] {
        const auto target = loadTarget<FieldTarget<C, V, H>>(property);
        Owner& self = propertySelf<Owner>(L, property);
        self.*target.member = takeValue<V>(L, 3, valueSite(property));
        if (target.written) (self.*target.written)();
        return 0;
    });
}

template <class V>
int getStatic(lua_State* L, const Property& property) {
    return guarded(L, [&] {
        Stack<std::remove_cv_t<V>>::push(L, *loadTarget<V*>(property));
        return 1;
    });
}

template <class V>
int setStatic(lua_State* L, const Property& property) {
    return guarded(L, [&] {
        *loadTarget<V*>(property) = takeValue<V>(L, 3, valueSite(property));
        return 0;
    });
}

// A static that is one per client: the member of the world's piece S, in
// the world the calling script runs in.
template <class S, class V>
int getWorldStatic(lua_State* L, const Property& property) {
    return guarded(L, [&] {
        Stack<std::remove_cv_t<V>>::push(L, base::World::current().get<S>().*loadTarget<V S::*>(property));
        return 1;
    });
}

template <class S, class V>
int setWorldStatic(lua_State* L, const Property& property) {
    return guarded(L, [&] {
        V value = takeValue<V>(L, 3, valueSite(property));
        base::World::current().get<S>().*loadTarget<V S::*>(property) = std::move(value);
        return 0;
    });
}

template <class G, class S>
struct AccessorPair {
    G get;
    S set;
};

// The value type a setter takes: its only parameter after self, if any.
template <class S, bool Instance>
struct SetterValueOf {
    using type = typename Front<typename Callable<S>::Params>::type;
};
template <class S>
struct SetterValueOf<S, true> {
    using type = typename Front<typename SelfOf<S>::Params>::type;
};

template <class G, class S, class Owner>
int getAccessor(lua_State* L, const Property& property) {
    return guarded(L, [&] {
        const auto pair = loadTarget<AccessorPair<G, S>>(property);
        using R = typename Callable<G>::Result;
        if constexpr (!std::is_void_v<Owner> && takesSelfByPointer<G>()) {
            return pushResult<R>(L, pair.get(propertySelfOrDead<Owner>(L, property)));
        } else if constexpr (!std::is_void_v<Owner>) {
            Owner& self = propertySelf<Owner>(L, property);
            return pushResult<R>(L, invokeOn(pair.get, self));
        } else {
            return pushResult<R>(L, pair.get());
        }
    });
}

template <class G, class S, class Owner>
int setAccessor(lua_State* L, const Property& property) {
    return guarded(L, [&] {
        const auto pair = loadTarget<AccessorPair<G, S>>(property);
        using V = typename SetterValueOf<S, !std::is_void_v<Owner>>::type;
        using P = Param<V, false>;
        if constexpr (!std::is_void_v<Owner>) {
            Owner& self = propertySelf<Owner>(L, property);
            auto held = P::get(L, 3, valueSite(property));
            invokeOn(pair.set, self, P::pass(held));
        } else {
            auto held = P::get(L, 3, valueSite(property));
            pair.set(P::pass(held));
        }
        return 0;
    });
}

// The type name of what a getter gives, for the API listing.
template <class G>
auto accessorType(G getter) -> std::string (*)(lua_State*) {
    return &resultName<typename Callable<decltype(plainCallable(getter))>::Result>;
}

// Fills `property` with a getter and an optional setter (nullptr: read-only);
// `Owner` is void for a static property.
template <class Owner, class G, class S>
void setAccessors(Property& property, G getter, S setter) {
    auto get = plainCallable(getter);
    if constexpr (std::is_null_pointer_v<S>) {
        storeTarget(property, AccessorPair<decltype(get), std::nullptr_t>{get, nullptr});
        property.get = &getAccessor<decltype(get), std::nullptr_t, Owner>;
    } else {
        auto set = plainCallable(setter);
        storeTarget(property, AccessorPair<decltype(get), decltype(set)>{get, set});
        property.get = &getAccessor<decltype(get), decltype(set), Owner>;
        property.set = &setAccessor<decltype(get), decltype(set), Owner>;
    }
}

}  // namespace lua::detail
