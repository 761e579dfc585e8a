// LuaCJson — the "CJson" module: the distribution's lua-cjson, re-exported so
// the host registers it like the other built-in modules, with lua-cjson's
// safe variant, which the library exports but its header does not declare.
#pragma once

#include <lua.hpp>

extern "C" {
#include <lua5.3/lua-cjson.h>
int luaopen_cjson_safe(lua_State* L);
}
