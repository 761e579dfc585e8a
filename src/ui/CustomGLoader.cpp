// CustomGLoader — the waiting lists, the cache and the Lua module.
#include "ui/CustomGLoader.h"

#include <algorithm>

#include "base/Console.h"
#include "platform/lua/ScriptCallback.h"
#include "script/LuaModule.h"

namespace KSFramework {
namespace {

// Takes the loader off the list of `url`; false when it was not waiting (an
// answer came already).
bool stopWaiting(const CustomGLoader& loader, const std::string& url) {
    auto& waiting = CustomGLoader::sharedState().callbacks;
    const auto found = waiting.find(url);
    if (found == waiting.end()) return false;
    const auto taken =
        std::erase_if(found->second, [&loader](const engine::Ref<CustomGLoader>& handle) { return handle.get() == &loader; });
    if (found->second.empty()) waiting.erase(found);
    return taken > 0;
}

}  // namespace

void CustomGLoader::LoadExternal() {
    // A copy: the request runs scripts, which may point the loader elsewhere.
    const std::string u = url();
    if (u.empty() || u == "null") {
        base::Console::log("url is null");
        return;
    }
    State& s = sharedState();
    if (const auto found = s.cached.find(u); found != s.cached.end()) {
        onExternalLoadSuccess(found->second);
        return;
    }
    s.callbacks[u].push_back(engine::Ref<CustomGLoader>(this));
    // A request that failed is never answered.
    if (!lua::callGuarded("The texture request for \"" + u + "\"", [&u] { GetTexture2D(u); }) && stopWaiting(*this, u))
        onExternalLoadFailed();
}

void CustomGLoader::GetTexture2D(const std::string& url) {
    ScriptState& script = scriptState();
    if (!script._luaTable.valid()) {
        const lua::Value module = LuaModule::Instance().Import("HotUpdate/DynamicRes/DynamicRes");
        script._luaTable = module.type() == lua::Value::Type::Table ? module.asTable() : lua::Table();
        script._texLoader = script._luaTable.function("LuaGetTexture2D");
    }
    if (!script._texLoader.valid())
        throw std::runtime_error("HotUpdate/DynamicRes/DynamicRes has no function LuaGetTexture2D to load \"" + url + "\"");
    // A copy: the call may dispose the module.
    const lua::Function load = script._texLoader;
    load.call({lua::Value(url)});
}

void CustomGLoader::OnGetTexutre2D(const std::string& url, engine::Texture2D* tex) {
    State& s = sharedState();
    const auto waiting = s.callbacks.find(url);
    if (waiting == s.callbacks.end()) return;
    const std::vector<engine::Ref<CustomGLoader>> loaders = std::move(waiting->second);
    s.callbacks.erase(waiting);
    const bool present = tex && !tex->destroyed();
    if (present && !s.cached.contains(url))
        s.cached.emplace(url, std::make_shared<ui::Texture>(
                                  std::static_pointer_cast<engine::Texture2D>(tex->shared_from_this())));
    for (const engine::Ref<CustomGLoader>& handle : loaders) {
        CustomGLoader* loader = handle.get();
        if (!loader || loader->url() != url) continue;
        if (present) loader->onExternalLoadSuccess(s.cached.at(url));
        else loader->onExternalLoadFailed();
    }
}

void CustomGLoader::DisposeLuaTable() {
    State& s = sharedState();
    for (auto& [url, texture] : s.cached) {
        texture->releaseMode = ui::ReleaseMode::Unload;
        texture->dispose();
    }
    s.cached = {};
    base::World::current().drop<ScriptState>();
}

}  // namespace KSFramework
