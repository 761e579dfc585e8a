// EmojiesMgr_lua — the emoji registry's script names.
#include "ui/EmojiesMgr.h"

#include "platform/lua/Class.h"

namespace KSFramework {

// Registers the emoji manager for scripts, which get the shared instance from getInstance and call
// the rest on it. TextInputAddEmojie and EmojieTo16String are static in C++, so lambdas accept the
// instance and ignore it.
void EmojiesMgr::RegisterGlue(lua::Env& env) {
    lua::Class<EmojiesMgr>(env, "KSFramework.EmojiesMgr")
        .staticMethod("getInstance", &EmojiesMgr::getInstance)
        .method("GetEmojies", &EmojiesMgr::GetEmojies)
        .method("AddEmojie", &EmojiesMgr::AddEmojie)
        .method("TextInputAddEmojie", [](EmojiesMgr&, ui::TextInput& input, const std::string& resName) {
            EmojiesMgr::TextInputAddEmojie(input, resName);
        })
        .method("EmojieTo16String",
                [](EmojiesMgr&, const std::string& emojie) { return EmojiesMgr::EmojieTo16String(emojie); });
}

}  // namespace KSFramework
