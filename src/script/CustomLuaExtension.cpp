// CustomLuaExtension — registration of the native modules.
#include "script/CustomLuaExtension.h"

#include "native/LuaCJson.h"
#include "native/LuaPb.h"
#include "native/LuaSqlite.h"
#include "platform/lua/Env.h"

namespace KSFramework {

// Pairs each name that scripts give to `require` with the C function that opens that module; names
// are matched by exact spelling, capitals included.
void CustomLuaExtension::RegisterAll(lua::Env& env) {
    env.addBuiltin("pb", luaopen_pb);
    env.addBuiltin("sqlite", luaopen_lsqlite3);
    env.addBuiltin("CJson", luaopen_cjson);
}

}  // namespace KSFramework
