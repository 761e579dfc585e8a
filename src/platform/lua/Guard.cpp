// Guard — keeping an exception's message and raising it as a Lua error.
#include "platform/lua/Guard.h"

#include <exception>

#include "platform/lua/Core.h"
#include "platform/lua/Error.h"

namespace lua::detail {

void storeCurrentException(lua_State* L) noexcept {
    Core& core = coreOf(L);
    try {
        try {
            throw;
        } catch (const lua::Error& error) {
            core.pendingError = error.what();
            // An error that came out of running Lua code carries a traceback and
            // its message already starts with the position Lua gave it.
            core.pendingHasPosition = !error.traceback().empty();
        } catch (const std::exception& error) {
            core.pendingError = error.what();
            core.pendingHasPosition = false;
        } catch (...) {
            core.pendingError = "unknown C++ exception";
            core.pendingHasPosition = false;
        }
    } catch (...) {
        core.pendingError.clear();  // out of memory while copying the message
        core.pendingHasPosition = false;
    }
}

void raiseStored(lua_State* L) {
    Core& core = coreOf(L);
    if (!core.pendingHasPosition) luaL_where(L, 1);
    if (core.pendingError.empty())
        lua_pushliteral(L, "not enough memory");
    else
        lua_pushlstring(L, core.pendingError.data(), core.pendingError.size());
    if (!core.pendingHasPosition) lua_concat(L, 2);
    core.pendingError.clear();
    lua_error(L);
    __builtin_unreachable();
}

}  // namespace lua::detail
