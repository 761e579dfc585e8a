// Objects — how host objects cross: the box a C++ pointer becomes, and the C++
// pointer a box gives back for the type a parameter asks for.
//
// Engine objects are held through their weak_from_this() and are pushed as
// nil once dead; other host objects are held by shared_ptr, so a raw pointer
// or reference to one can only cross when the type derives from
// std::enable_shared_from_this.  An object is pushed as its dynamic type when
// that type is registered with the environment, so scripts see the members of
// what it really is.
#pragma once

#include <lua.hpp>

#include <memory>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/Object.h"
#include "platform/lua/Box.h"
#include "platform/lua/ClassOf.h"
#include "platform/lua/Error.h"

namespace lua {

// Engine-owned objects: scene objects, components, assets.
template <class T>
concept EngineObject = std::is_base_of_v<engine::Object, T>;

// Plain host objects that can hand out a shared_ptr to themselves.
template <class T>
concept SharedFromThis = requires(T* object) { object->weak_from_this(); };

namespace detail {

// The class `object` is pushed as, and `pointer` set to the object as an
// instance of that class.
template <class T>
ClassInfo& pushedClass(lua_State* L, T* object, void*& pointer) {
    pointer = const_cast<std::remove_const_t<T>*>(object);
    if constexpr (std::is_polymorphic_v<T>) {
        const std::type_info& dynamic = typeid(*object);
        if (dynamic != typeid(T))
            if (ClassInfo* registered = coreOf(L).classOf(dynamic); registered && registered->published) {
                pointer = const_cast<void*>(dynamic_cast<const void*>(object));
                return *registered;
            }
    }
    return classOf<std::remove_const_t<T>>(L);
}

// An engine object: nil when null or dead.  `owner` is set only for objects
// that scripts constructed, which their handle owns.
template <EngineObject T>
void pushEngineObject(lua_State* L, T* object, std::shared_ptr<void> owner = {}) {
    if (!object || object->destroyed()) {
        lua_pushnil(L);
        return;
    }
    std::weak_ptr<engine::Object> watch = const_cast<std::remove_const_t<T>*>(object)->weak_from_this();
    if (watch.expired())
        throw Error(classOf<std::remove_const_t<T>>(L).name + " object is not owned by a std::shared_ptr");
    void* pointer = nullptr;
    ClassInfo& cls = pushedClass(L, object, pointer);
    pushSlot(L, cls, ObjectSlot{pointer, cls.type, cls.self, std::move(owner), std::move(watch),
                                const_cast<engine::Object*>(static_cast<const engine::Object*>(object))});
}

// A host object given by shared_ptr: engine objects stay engine-owned, any
// other object is owned by its handle from now on.
template <class T>
void pushSharedObject(lua_State* L, std::shared_ptr<T> object) {
    if constexpr (EngineObject<T>) {
        pushEngineObject(L, object.get());
    } else {
        if (!object) {
            lua_pushnil(L);
            return;
        }
        void* pointer = nullptr;
        ClassInfo& cls = pushedClass(L, object.get(), pointer);
        pushSlot(L, cls, ObjectSlot{pointer, cls.type, cls.self, std::move(object), {}, nullptr});
    }
}

// A host object given by raw pointer or reference.
template <class T>
void pushRawObject(lua_State* L, T* object) {
    if constexpr (EngineObject<T>) {
        pushEngineObject(L, object);
    } else {
        static_assert(SharedFromThis<T>,
                      "a plain host object crosses by std::shared_ptr, by value, or by pointer only when it "
                      "derives from std::enable_shared_from_this");
        if (!object) {
            lua_pushnil(L);
            return;
        }
        auto shared = std::const_pointer_cast<std::remove_const_t<T>>(
            std::static_pointer_cast<T>(object->weak_from_this().lock()));
        if (!shared) throw Error(classOf<std::remove_const_t<T>>(L).name + " object is not owned by a std::shared_ptr");
        pushSharedObject(L, std::move(shared));
    }
}

// The object in `box` as a T*: null when it is dead; `fits` false when the
// object is no T.
template <class T>
T* objectAs(const Box& box, const ClassInfo& target, bool& fits) noexcept {
    fits = true;
    void* pointer = box.slot.live();
    if (box.cls == &target) return static_cast<T*>(pointer);
    if constexpr (EngineObject<T>) {
        if (box.slot.engineObject) {
            if (!pointer) return nullptr;  // gone: nothing left to ask
            T* cast = dynamic_cast<T*>(box.slot.engineObject);
            fits = cast != nullptr;
            return cast;
        }
    }
    for (const ClassInfo* cls = box.cls; cls->base; cls = cls->base) {
        pointer = pointer ? cls->upcast(pointer) : nullptr;
        if (cls->base == &target) return static_cast<T*>(pointer);
    }
    fits = false;
    return nullptr;
}

// Pushes a slot made from a T* by host code (promoted to its dynamic class).
template <class T>
void pushSlotAs(lua_State* L, const ObjectSlot& slot) {
    T* object = static_cast<T*>(slot.pointer);
    if constexpr (EngineObject<T>) {
        pushEngineObject(L, slot.live() ? object : nullptr, slot.owner);
    } else {
        pushSharedObject(L, std::shared_ptr<T>(slot.owner, object));
    }
}

// The slot for a T* or shared_ptr<T> held by a lua::Value.
template <class T>
ObjectSlot slotOf(T* object, std::shared_ptr<void> owner) {
    ObjectSlot slot;
    if (!object) return slot;
    slot.pointer = const_cast<std::remove_const_t<T>*>(object);
    slot.type = &typeid(std::remove_const_t<T>);
    slot.classFor = &classOf<std::remove_const_t<T>>;
    if constexpr (EngineObject<T>) {
        auto* root = const_cast<engine::Object*>(static_cast<const engine::Object*>(object));
        slot.watch = root->weak_from_this();
        slot.engineObject = root;
    } else {
        if constexpr (SharedFromThis<T>)
            if (!owner)
                owner = std::const_pointer_cast<void>(
                    std::static_pointer_cast<const void>(object->weak_from_this().lock()));
        if (!owner) throw Error(demangle(typeid(T)) + " object is not owned by a std::shared_ptr");
        slot.owner = std::move(owner);
    }
    return slot;
}

}  // namespace detail
}  // namespace lua
