// StockPrint — print through the global tostring.
#include "script/StockPrint.h"

#include <lua.hpp>

#include <cstddef>
#include <string_view>

#include "base/Console.h"
#include "platform/lua/Env.h"

namespace KSFramework {
namespace {

// No C++ object is alive while `tostring` runs or an error is raised: the
// text is built in a Lua buffer.
int print(lua_State* L) {
    const int count = lua_gettop(L);
    lua_getglobal(L, "tostring");
    const int tostring = count + 1;
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (int index = 1; index <= count; ++index) {
        if (index > 1) luaL_addchar(&buffer, '\t');
        lua_pushvalue(L, tostring);
        lua_pushvalue(L, index);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1)) return luaL_error(L, "'tostring' must return a string to 'print'");
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    std::size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    bool failed = false;
    try {
        base::Console::log(std::string_view(text, length));
    } catch (...) {
        failed = true;
    }
    if (failed) return luaL_error(L, "print: the console could not take the message");
    return 0;
}

}  // namespace

void StockPrint::Register(lua::Env& env) {
    lua_State* L = env.state();
    lua_pushcfunction(L, &print);
    lua_setglobal(L, "print");
}

}  // namespace KSFramework
