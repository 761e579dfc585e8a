// LuaModule_lua — the script loader's script names.
#include "script/LuaModule.h"

#include <memory>

#include "platform/lua/Class.h"

namespace KSFramework {
namespace {

// The module lives as long as its world, longer than any script, so its
// handle owns nothing.
std::shared_ptr<LuaModule> instance() {
    return std::shared_ptr<LuaModule>(std::shared_ptr<LuaModule>(), &LuaModule::Instance());
}

}  // namespace

void LuaModule::RegisterGlue(lua::Env& env) {
    lua::Class<LuaModule>(env, "KSFramework.LuaModule")
        .staticProperty("Instance", &instance)
        .staticMethod("CustomLoader", &LuaModule::CustomLoader)
        .method("Import", &LuaModule::Import)
        .method("CallScript", &LuaModule::CallScript)
        .method("CreateByNew", &LuaModule::CreateByNew)
        .method("ClearAllCache", &LuaModule::ClearAllCache);
}

}  // namespace KSFramework
