// CustomGLoader_lua — the loader class's script names.
#include "ui/CustomGLoader.h"

#include "platform/lua/Class.h"

namespace KSFramework {

// Registers the loader class for scripts on top of ui::Loader, with static calls to request a
// texture, deliver the answer and drop the cache.
void CustomGLoader::RegisterGlue(lua::Env& env) {
    lua::Class<CustomGLoader>(env, "KSFramework.CustomGLoader")
        .base<ui::Loader>()
        .staticMethod("GetTexture2D", &CustomGLoader::GetTexture2D)
        .staticMethod("OnGetTexutre2D", &CustomGLoader::OnGetTexutre2D)
        .staticMethod("DisposeLuaTable", &CustomGLoader::DisposeLuaTable);
}

}  // namespace KSFramework
