// Box — identity cache and the metamethods every host-object userdata shares.
#include "platform/lua/Box.h"

#include <new>

#include "platform/lua/ClassInfo.h"
#include "platform/lua/Core.h"

namespace lua::detail {

// Wraps host objects in userdata and keeps one cached box per object identity. pushSlot looks in
// the environment's object cache first and builds a new Box only when the cached one does not
// match. The metamethods then read the Box: collect ends it, toString reports whether the object
// is live, equal compares identities. The tag below works by its address, which is the metatable
// key toBox looks for.
const char kBoxTag = 0;

namespace {

// The cache is keyed by address, and an address can be reused: an expired watch means the cached
// engine object is gone. For other objects the class must match too, since an object and its first
// member can share an address.
bool sameObject(const Box& cached, const ClassInfo& cls, const ObjectSlot& slot) {
    if (slot.engineObject)
        return cached.slot.engineObject == slot.engineObject && !cached.slot.watch.expired();
    return cached.slot.pointer == slot.pointer && cached.cls == &cls;
}

int collect(lua_State* L) {
    // Lua frees the memory itself; the destructor call is what drops the box's share in an owned
    // object.
    static_cast<Box*>(lua_touserdata(L, 1))->~Box();
    return 0;
}

int toString(lua_State* L) {
    const Box* box = toBox(L, 1);
    if (!box) return luaL_error(L, "host object expected");
    if (box->slot.live())
        lua_pushfstring(L, "%s: %p", box->cls->name.c_str(), box->slot.identity());
    else
        lua_pushfstring(L, "%s (destroyed)", box->cls->name.c_str());
    return 1;
}

int equal(lua_State* L) {
    const Box* a = toBox(L, 1);
    const Box* b = toBox(L, 2);
    // Classes are not compared, so two boxes of one object pushed as different classes are equal.
    lua_pushboolean(L, a && b && a->slot.identity() == b->slot.identity());
    return 1;
}

}  // namespace

void pushSlot(lua_State* L, ClassInfo& cls, ObjectSlot slot) {
    pushRef(L, coreOf(L).objectCache);
    const void* key = slot.identity();
    if (lua_rawgetp(L, -1, key) == LUA_TUSERDATA) {
        auto* box = static_cast<Box*>(lua_touserdata(L, -1));
        if (sameObject(*box, cls, slot)) {
            // An object scripts saw before it was handed to them to own (a
            // constructor that passes itself to a script) is owned from now on.
            if (!box->slot.owner && slot.owner) box->slot.owner = std::move(slot.owner);
            lua_remove(L, -2);
            return;
        }
    }
    lua_pop(L, 1);
    if (!coreOf(L).state) {
        // The environment is closing: its finalizers see the objects scripts
        // hold, and nil for one no box holds.  lua_close frees what the
        // finalizers make without finalizing it, so a new box would never
        // let go of its object.
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    new (lua_newuserdata(L, sizeof(Box))) Box{&cls, std::move(slot)};
    pushRef(L, cls.metatable);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, -3, key);
    lua_remove(L, -2);
}

void pushRecordedSlot(lua_State* L, const ObjectSlot& slot) {
    if (!slot.live()) {
        lua_pushnil(L);
        return;
    }
    pushSlot(L, slot.classFor(L), slot);
}

void installBoxMetamethods(lua_State* L, int metatable) {
    // A negative index would shift with the pushes below.
    metatable = lua_absindex(L, metatable);
    lua_pushboolean(L, 1);
    lua_rawsetp(L, metatable, &kBoxTag);
    lua_pushcfunction(L, collect);
    lua_setfield(L, metatable, "__gc");
    lua_pushcfunction(L, toString);
    lua_setfield(L, metatable, "__tostring");
    lua_pushcfunction(L, equal);
    lua_setfield(L, metatable, "__eq");
}

std::string typeNameAt(lua_State* L, int index) {
    switch (lua_type(L, index)) {
    case LUA_TNONE: return "no value";
    // 3 reads as "integer", 3.0 as "number".
    case LUA_TNUMBER: return lua_isinteger(L, index) ? "integer" : "number";
    case LUA_TUSERDATA:
        if (const Box* box = toBox(L, index))
            return box->slot.live() ? box->cls->name : "destroyed " + box->cls->name;
        return "userdata";
    default: return lua_typename(L, lua_type(L, index));
    }
}

}  // namespace lua::detail
