// Caller — what a glue function learns of the Lua code that called it.  A
// static function whose first parameter is a lua::Caller gets one for the
// calling thread; scripts do not pass it (the next parameter is their first
// argument).
#pragma once

#include <lua.hpp>

#include <string>

namespace lua {

class Caller {
public:
    explicit Caller(lua_State* L) noexcept : L_(L) {}

    // A place in a script, as Lua's own messages name it.
    struct Place {
        std::string file;      // the chunk's short name: "ui/login"
        int line = 0;          // 0 when unknown
        // The function's name; "main chunk"; or, for a function called from
        // C, "function <file:line it starts on>".
        std::string function;
    };
    // The nearest Lua function on the calling thread's stack above the glue
    // function (C functions such as pcall in between are passed over); file
    // "?" and line 0 when there is none.
    Place place() const;

private:
    lua_State* L_;
};

}  // namespace lua
