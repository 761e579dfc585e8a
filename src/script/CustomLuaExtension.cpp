// CustomLuaExtension — registration of the native modules and the refusal of others.
#include "script/CustomLuaExtension.h"

#include "native/LuaCJson.h"
#include "native/LuaPb.h"
#include "native/LuaSqlite.h"
#include "platform/lua/Env.h"

namespace KSFramework {
namespace {

constexpr const char* kNoNativeModules = "native modules are not available in this host";

// "cjson": the module loaded (or now opened) as "CJson".
int openCJsonByItsOwnName(lua_State* L) {
    luaL_requiref(L, "CJson", luaopen_cjson, 0);
    return 1;
}

// package.loadlib(path, funcname).
int loadlib(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    const char* function = luaL_checkstring(L, 2);
    lua_pushnil(L);
    lua_pushfstring(L, "cannot load '%s' (%s): %s", path, function, kNoNativeModules);
    lua_pushliteral(L, "absent");
    return 3;
}

// The last entry of package.searchers, where stock Lua looks for native modules.
int searchNative(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_pushfstring(L, "\n\tno native module '%s': %s", name, kNoNativeModules);
    return 1;
}

void refuseNativeModules(lua_State* L) {
    lua_getglobal(L, "package");
    lua_pushcfunction(L, loadlib);
    lua_setfield(L, -2, "loadlib");
    lua_getfield(L, -1, "searchers");
    const auto last = static_cast<lua_Integer>(lua_rawlen(L, -1));
    lua_pushcfunction(L, searchNative);
    lua_rawseti(L, -2, last + 1);
    lua_pop(L, 2);
}

}  // namespace

void CustomLuaExtension::RegisterAll(lua::Env& env) {
    env.addBuiltin("pb", luaopen_pb);
    env.addBuiltin("sqlite", luaopen_lsqlite3);
    env.addBuiltin("CJson", luaopen_cjson);
    env.addBuiltin("cjson", openCJsonByItsOwnName);
    env.addBuiltin("cjson.safe", luaopen_cjson_safe);
    refuseNativeModules(env.state());
}

}  // namespace KSFramework
