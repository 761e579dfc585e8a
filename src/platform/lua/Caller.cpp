// Caller — the calling Lua function's place, from lua_Debug.
#include "platform/lua/Caller.h"

#include <cstring>
#include <string>

namespace lua {

Caller::Place Caller::place() const {
    lua_Debug frame;
    // Level 0 is the glue function itself.
    for (int level = 1; lua_getstack(L_, level, &frame); ++level) {
        lua_getinfo(L_, "Sln", &frame);
        if (std::strcmp(frame.what, "C") == 0) continue;
        const int line = frame.currentline > 0 ? frame.currentline : 0;
        if (frame.name) return {frame.short_src, line, frame.name};
        if (std::strcmp(frame.what, "main") == 0) return {frame.short_src, line, "main chunk"};
        // Called from C (a host callback): Lua knows no name, only where it starts.
        return {frame.short_src, line,
                "function <" + std::string(frame.short_src) + ":" + std::to_string(frame.linedefined) + ">"};
    }
    return {"?", 0, "?"};
}

}  // namespace lua
