// FUIUtils_lua — the UI helpers' script names.
#include "ui/FUIUtils.h"

#include "platform/lua/Class.h"

namespace KSFramework {

// Binds the UI helpers to their script names under KSFramework.FUIUtils; HandleLog gets no script
// name, and linkList, a member of the per-world State, is published as a static field.
void FUIUtils::RegisterGlue(lua::Env& env) {
    lua::Class<FUIUtils>(env, "KSFramework.FUIUtils")
        .staticMethod("SetExtension", &FUIUtils::SetExtension)
        .staticMethod("ReplaceFont", &FUIUtils::ReplaceFont)
        .staticMethod("StartLogConsole", &FUIUtils::StartLogConsole)
        .staticMethod("GetConsole", &FUIUtils::GetConsole)
        .staticMethod("QuitGame", &FUIUtils::QuitGame)
        .staticField("linkList", &FUIUtils::State::linkList);
}

}  // namespace KSFramework
