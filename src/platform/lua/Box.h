// Box — the userdata through which Lua holds a host object.
//
// An engine object (anything deriving from engine::Object) is owned by the
// engine: the box only watches it, and reads as dead once the object is gone
// or destroyed.  Any other host object is owned by its boxes through a
// shared_ptr.  An object has at most one box per environment at a time (a
// weak-valued identity cache), so pushing it twice gives the same userdata and
// `==` holds in Lua.
#pragma once

#include <lua.hpp>

#include <memory>
#include <string>
#include <typeinfo>

#include "platform/engine/Object.h"

namespace lua::detail {

struct ClassInfo;

// A host object as a box or a lua::Value holds it.
struct ObjectSlot {
    void* pointer = nullptr;  // the object, as an instance of `type`
    const std::type_info* type = nullptr;
    ClassInfo& (*classFor)(lua_State*) = nullptr;  // the record of `type` in an environment
    std::shared_ptr<void> owner;             // set when the holder keeps the object alive
    std::weak_ptr<void> watch;               // engine objects: expires with the object
    engine::Object* engineObject = nullptr;  // engine objects: asked whether destroyed

    // The object, or null once an engine object is gone or destroyed.
    void* live() const noexcept {
        if (engineObject && (watch.expired() || engineObject->destroyed())) return nullptr;
        return pointer;
    }
    // What makes two slots the same object (engine objects: their root).
    const void* identity() const noexcept {
        return engineObject ? static_cast<const void*>(engineObject) : pointer;
    }
};

struct Box {
    ClassInfo* cls;  // the class the object was pushed as
    ObjectSlot slot;
};

// Key in every host-object metatable; its presence tells our userdata apart.
extern const char kBoxTag;

// The box at `index`, or null for anything that is not a host object userdata.
inline Box* toBox(lua_State* L, int index) noexcept {
    void* memory = lua_touserdata(L, index);
    if (!memory || !lua_getmetatable(L, index)) return nullptr;
    const bool ours = lua_rawgetp(L, -1, &kBoxTag) != LUA_TNIL;
    lua_pop(L, 2);
    return ours ? static_cast<Box*>(memory) : nullptr;
}

// Pushes the userdata for the object in `slot` as a `cls`, reusing the one
// already made for the same object.
void pushSlot(lua_State* L, ClassInfo& cls, ObjectSlot slot);
// Pushes a slot that came out of a box again, as the same class (nil once dead).
void pushRecordedSlot(lua_State* L, const ObjectSlot& slot);
// __gc, __tostring, __eq and the tag, into the metatable at `metatable`.
void installBoxMetamethods(lua_State* L, int metatable);
// A Lua value's kind as messages name it: "integer", "number", "string",
// "KSFramework.Main", "destroyed KSFramework.Main", "no value".
std::string typeNameAt(lua_State* L, int index);

}  // namespace lua::detail
