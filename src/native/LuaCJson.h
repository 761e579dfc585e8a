// LuaCJson — the "CJson" module: the distribution's lua-cjson, re-exported so
// the host registers it like the other built-in modules.
#pragma once

#include <lua.hpp>

extern "C" {
#include <lua5.3/lua-cjson.h>
}
