// LuaBehaviour_lua — the behaviour's script names.
#include "script/LuaBehaviour.h"

#include "platform/lua/Class.h"

namespace KSFramework {

// Publishes the behaviour's static functions, both registries and two instance fields to the
// scripts of one Lua environment, so each new environment needs its own call.
void LuaBehaviour::RegisterGlue(lua::Env& env) {
    // Only isFocused carries a write hook: a script's assignment must also run focusWritten, or
    // BehaviourFrame's copy goes stale.
    lua::Class<LuaBehaviour>(env, "KSFramework.LuaBehaviour")
        .staticMethod("Create", &LuaBehaviour::Create)
        .staticMethod("GetBehaviour", &LuaBehaviour::GetBehaviour)
        .staticMethod("RemoveBehaviour", &LuaBehaviour::RemoveBehaviour)
        .staticMethod("AddLuaComponent", &LuaBehaviour::AddLuaComponent)
        .staticMethod("DisposeLuaTable", &LuaBehaviour::DisposeLuaTable)
        .staticField("Behaviours", &LuaBehaviour::State::Behaviours)
        .staticField("BehaviourList", &LuaBehaviour::State::BehaviourList)
        .field("LuaPath", &LuaBehaviour::LuaPath)
        .field("isFocused", &LuaBehaviour::isFocused, &LuaBehaviour::focusWritten);
}

}  // namespace KSFramework
