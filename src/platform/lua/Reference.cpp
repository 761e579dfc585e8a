// Reference — registry references guarded by the environment's liveness token.
#include "platform/lua/Reference.h"

#include <string>

#include "platform/lua/Core.h"
#include "platform/lua/Error.h"
#include "platform/lua/StaleHandle.h"

namespace lua {

// Keeps a Lua value alive through a registry slot that all copies of a handle share, and releases
// it once, by dispose() or when the last copy goes. The slot co-owns the core, so its state can
// still be tested after the environment is disposed; a null state means there is nothing left to
// release.
Reference::Slot::~Slot() {
    if (core->state && ref != LUA_NOREF) luaL_unref(core->state, LUA_REGISTRYINDEX, ref);
}

Reference::Reference(const Reference& other) {
    if (!other.slot_) return;
    // A disposed or stale original gives a copy in the same state.
    if (!other.valid()) {
        slot_ = std::make_unique<Slot>(other.slot_->core, LUA_NOREF);
        return;
    }
    lua_State* L = other.slot_->core->state;
    lua_rawgeti(L, LUA_REGISTRYINDEX, other.slot_->ref);
    slot_ = makeSlot(L, -1);
    lua_pop(L, 1);
}

Reference& Reference::operator=(const Reference& other) {
    if (this != &other) *this = Reference(other);
    return *this;
}

bool Reference::valid() const noexcept {
    return slot_ && slot_->ref != LUA_NOREF && slot_->core->state;
}

void Reference::dispose() noexcept {
    if (!valid()) return;
    luaL_unref(slot_->core->state, LUA_REGISTRYINDEX, slot_->ref);
    // Copies see this through the shared slot, and the destructor will not release the same index
    // a second time.
    slot_->ref = LUA_NOREF;
}

lua_State* Reference::checkedState(const char* what) const {
    if (!slot_) throw StaleHandle(std::string("empty Lua ") + what + " handle used");
    if (!slot_->core->state)
        throw StaleHandle(std::string("Lua ") + what + " handle used after its environment was disposed");
    if (slot_->ref == LUA_NOREF) throw StaleHandle(std::string("Lua ") + what + " handle used after dispose()");
    return slot_->core->state;
}

lua_State* Reference::state() const { return checkedState("value"); }

void Reference::push(lua_State* L) const {
    checkedState("value");
    // A reference is only an index into one registry; in another environment it would name an
    // unrelated value.
    if (&detail::coreOf(L) != slot_->core.get())
        throw Error("a Lua handle cannot be pushed into another environment");
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref);
}

bool Reference::sameValue(const Reference& other) const {
    if (this == &other || (!slot_ && !other.slot_)) return true;
    if (!valid() || !other.valid() || slot_->core != other.slot_->core) return false;
    lua_State* L = slot_->core->state;
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref);
    lua_rawgeti(L, LUA_REGISTRYINDEX, other.slot_->ref);
    const bool same = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return same;
}

std::unique_ptr<Reference::Slot> Reference::makeSlot(lua_State* L, int index) {
    lua_pushvalue(L, index);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    try {
        return std::make_unique<Slot>(detail::coreOf(L).shared_from_this(), ref);
    } catch (...) {
        luaL_unref(L, LUA_REGISTRYINDEX, ref);
        throw;
    }
}

Reference Reference::fromStack(lua_State* L, int index) { return Reference(makeSlot(L, index)); }

}  // namespace lua
