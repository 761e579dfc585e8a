// Namespace — walks and extends the dotted global table paths.
#include "platform/lua/Namespace.h"

#include <string>

#include "platform/lua/Error.h"

namespace lua::detail {

// Walks the path with one table on the stack, swapping it for the child at each step, so only the
// last table is left for the caller. Raw access bypasses metamethods on the globals and on every
// step.
void pushNamespace(lua_State* L, std::string_view path) {
    lua_pushglobaltable(L);
    std::size_t start = 0;
    while (start < path.size()) {
        // Capping npos at the size lets the last step run to the end: "A.B" gives [0,1), then
        // [2,3), and start 4 ends the loop.
        const std::size_t dot = std::min(path.find('.', start), path.size());
        const std::string_view step = path.substr(start, dot - start);
        if (step.empty()) {
            lua_pop(L, 1);
            throw Error("bad namespace '" + std::string(path) + "': empty name");
        }
        lua_pushlstring(L, step.data(), step.size());
        const int kind = lua_rawget(L, -2);
        if (kind == LUA_TNIL) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushlstring(L, step.data(), step.size());
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        } else if (kind != LUA_TTABLE) {
            lua_pop(L, 2);
            throw Error("cannot make namespace '" + std::string(path.substr(0, dot)) + "': it holds a " +
                        lua_typename(L, kind));
        }
        lua_remove(L, -2);
        start = dot + 1;
    }
}

}  // namespace lua::detail
