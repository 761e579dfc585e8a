// Main_lua — the boot component's script names.
#include "boot/Main.h"

#include "platform/lua/Class.h"

namespace KSFramework {

void Main::RegisterGlue(lua::Env& env) {
    lua::Class<Main>(env, "KSFramework.Main")
        .method("SetData", &Main::SetData)
        .method("GetData", &Main::GetData)
        .method("DelData", &Main::DelData)
        .method("GotoGame", &Main::GotoGame)
        .method("Restart", &Main::Restart)
        // The teardown disposes the Lua environment the calling script runs
        // in, so a script's call defers it exactly as Restart does.
        .method("executeRestart", &Main::Restart)
        .method("FinishHotUpdate", &Main::FinishHotUpdate)
        .staticMethod("Restarted", &Main::Restarted)
        .staticField("Instance", &Main::State::Instance)
        .staticField("_dataCache", &Main::State::_dataCache)
        .staticField("EditorEnableHotUpdate", &Main::State::EditorEnableHotUpdate)
        .staticField("NewRestart", &Main::State::NewRestart);
}

}  // namespace KSFramework
