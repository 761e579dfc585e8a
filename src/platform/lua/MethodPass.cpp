// MethodPass — setting the pass up on its first call, and its failures.
#include "platform/lua/MethodPass.h"

#include "platform/lua/Protected.h"

namespace lua {

void MethodPass::callOutside(const BoundMethod& method) {
    if (!method) return;
    if (L_) return method.call();
    lua_State* L = method.core_->state;
    // The handler and one call's function and table.
    if (!lua_checkstack(L, 3)) throw Error("no Lua stack space for a call");
    detail::pushMessageHandler(L);
    L_ = L;
    handler_ = lua_gettop(L);
    call(method);
}

void MethodPass::fail(int status) { throw detail::popError(L_, status); }

}  // namespace lua
