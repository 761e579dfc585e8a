// BoundMethod — the references it owns and the lean protected call.
#include "platform/lua/BoundMethod.h"

#include <utility>

#include "platform/lua/Error.h"
#include "platform/lua/Function.h"
#include "platform/lua/Protected.h"
#include "platform/lua/StackGuard.h"
#include "platform/lua/StaleHandle.h"
#include "platform/lua/Table.h"

namespace lua {

// Pins a Lua function and its self value in the registry and calls the pair under protection. The
// constructor sets core_ last, and an empty function returns before that, so a null core_ is what
// marks a method empty. A call goes through prepare, which checks the environment and reserves
// stack, then pushCall, the arguments and run. Moves hand the references over, and reset gives
// them back to Lua only while core_->state is set.
BoundMethod::BoundMethod(const Function& function, const Table& self) {
    if (function.empty()) return;
    lua_State* L = function.state();
    StackGuard guard(L);
    if (!lua_checkstack(L, 2)) throw Error("no Lua stack space to bind a method");
    function.push(L);
    if (self.empty())
        lua_pushnil(L);
    else
        self.push(L);
    // Both values are on the stack before any reference is taken, so a
    // failed push leaves nothing to release.
    self_ = luaL_ref(L, LUA_REGISTRYINDEX);
    function_ = luaL_ref(L, LUA_REGISTRYINDEX);
    core_ = detail::coreOf(L).shared_from_this();
}

BoundMethod::BoundMethod(BoundMethod&& other) noexcept
    : core_(std::move(other.core_)),
      function_(std::exchange(other.function_, LUA_NOREF)),
      self_(std::exchange(other.self_, LUA_NOREF)) {}

BoundMethod& BoundMethod::operator=(BoundMethod&& other) noexcept {
    if (this != &other) {
        // The old references go first, as the lines below overwrite them; the self check stops a
        // self-move from releasing its own.
        reset();
        core_ = std::move(other.core_);
        function_ = std::exchange(other.function_, LUA_NOREF);
        self_ = std::exchange(other.self_, LUA_NOREF);
    }
    return *this;
}

void BoundMethod::reset() noexcept {
    if (core_ && core_->state) {
        luaL_unref(core_->state, LUA_REGISTRYINDEX, function_);
        luaL_unref(core_->state, LUA_REGISTRYINDEX, self_);
    }
    core_.reset();
    function_ = LUA_NOREF;
    self_ = LUA_NOREF;
}

lua_State* BoundMethod::prepare(int arguments) const {
    if (!core_) throw StaleHandle("empty Lua method used");
    lua_State* L = core_->state;
    if (!L) throw StaleHandle("Lua method used after its environment was disposed");
    // The 3 covers the message handler, the function and self, so a call with 2 arguments reserves
    // 5 slots.
    if (!lua_checkstack(L, arguments + 3)) throw Error("no Lua stack space for a call");
    return L;
}

void BoundMethod::pushCall(lua_State* L) const {
    detail::pushMessageHandler(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, function_);
    // A nil self was stored as LUA_REFNIL, which reads back from the registry as nil.
    lua_rawgeti(L, LUA_REGISTRYINDEX, self_);
}

void BoundMethod::run(lua_State* L, int base, int arguments) {
    // The handler sits at base + 1, and self counts as one more argument.
    detail::protectedCall(L, arguments + 1, 0, base + 1);
    lua_settop(L, base);
}

}  // namespace lua
