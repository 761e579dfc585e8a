// MethodPass — setting the pass up on its first call, and its failures.
#include "platform/lua/MethodPass.h"

#include "platform/lua/Error.h"
#include "platform/lua/Protected.h"

namespace lua {

bool MethodPass::begin(const BoundMethod& method) {
    if (L_) return false;
    lua_State* L = method.core_->state;
    // The handler, then one call's function, table and arguments.
    if (!lua_checkstack(L, 3 + arguments_)) throw Error("no Lua stack space for a call");
    detail::pushMessageHandler(L);
    L_ = L;
    handler_ = lua_gettop(L);
    return true;
}

void MethodPass::hold(const BoundMethod& method) {
    if (held_ || !method) return;
    if (!L_ && !begin(method)) return;
    if (method.core_->state != L_ || lua_gettop(L_) != handler_) return;
    // The held pair, then one call's function, table and arguments.
    if (!lua_checkstack(L_, 4 + arguments_)) throw Error("no Lua stack space for a call");
    lua_rawgeti(L_, LUA_REGISTRYINDEX, method.function_);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, method.self_);
    held_ = &method;
}

void MethodPass::fail(int status) { throw detail::popError(L_, status); }

}  // namespace lua
