// CustomGLoader — the host's loader class, which the boot registers as the
// toolkit's loader extension so that every loader is one.  A URL that is no
// package item is asked of the Lua module "HotUpdate/DynamicRes/DynamicRes"
// ("LuaGetTexture2D"), which answers through OnGetTexutre2D.  Answers are
// cached by URL and shared by every loader that shows it; loaders wait in a
// list by URL, held as handles that turn dead when a loader is disposed, so
// an answer that comes later skips it.  The lists and the cache are the
// client world's; the module's handles belong to the script generation.  A
// request whose Lua call fails is logged with its traceback and fails that
// loader alone.  Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/World.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture2D.h"
#include "platform/lua/Env.h"
#include "platform/lua/Function.h"
#include "platform/lua/Table.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Texture.h"

namespace KSFramework {

class CustomGLoader : public ui::Loader {
public:
    static void RegisterGlue(lua::Env& env);

    // The waiting loaders and the answers, shared by the loaders of the
    // client world (state() is a loader's own).
    struct State {
        std::map<std::string, std::vector<engine::Ref<CustomGLoader>>> callbacks;
        std::map<std::string, std::shared_ptr<ui::Texture>> cached;
    };
    static State& sharedState() { return base::World::current().get<State>(); }
    // The module, imported on the first request of the script generation.
    struct ScriptState {
        static constexpr bool perGeneration = true;
        lua::Table _luaTable;
        // The module's "LuaGetTexture2D"; its result is never used.
        lua::Function _texLoader;
    };
    static ScriptState& scriptState() { return base::World::current().get<ScriptState>(); }

    // Asks Lua for the texture of `url`.  A module without the function
    // throws std::runtime_error naming it; a Lua error propagates.
    static void GetTexture2D(const std::string& url);
    // Lua's answer: a texture, or none on failure.
    static void OnGetTexutre2D(const std::string& url, engine::Texture2D* tex);
    // Drops the cached textures (unloaded, not destroyed) and the module.
    static void DisposeLuaTable();

protected:
    void LoadExternal() override;
    // Cached textures are shared: a loader never releases one.
    void FreeExternal(const std::shared_ptr<ui::Texture>&) override {}
};

}  // namespace KSFramework
