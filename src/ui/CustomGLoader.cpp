// CustomGLoader — the waiting lists, the cache and the Lua module.
#include "ui/CustomGLoader.h"

#include "base/Console.h"
#include "script/LuaModule.h"

namespace KSFramework {
namespace {

// A handle of our own to the table: releasing it leaves the import cache's
// handle to the same module alone.
lua::Table ownHandle(const lua::Table& table) {
    // Pushing the table and reading it back from the top of the stack gives the second handle; the
    // pop then restores the stack height.
    lua_State* L = table.state();
    table.push(L);
    lua::Table own = lua::Table::fromStack(L, -1);
    lua_pop(L, 1);
    return own;
}

}  // namespace

// Ends in one of three ways: an empty URL or the literal text "null" loads nothing, a cached URL
// succeeds at once, and any other URL waits in callbacks for OnGetTexutre2D.
void CustomGLoader::LoadExternal() {
    const std::string& u = url();
    if (u.empty() || u == "null") {
        base::Console::log("url is null");
        return;
    }
    if (const auto found = cached.find(u); found != cached.end()) {
        onExternalLoadSuccess(found->second);
        return;
    }
    // The loader must be queued before Lua is asked: the module may answer inside the call, and an
    // answer that finds no waiting list is dropped.
    callbacks[u].push_back(engine::Ref<CustomGLoader>(this));
    GetTexture2D(u);
}

void CustomGLoader::GetTexture2D(const std::string& url) {
    if (!_luaTable.valid()) {
        // The import is repeated only while _luaTable is invalid, that is on first use, after
        // DisposeLuaTable, or when the module did not yield a table.
        const lua::Value module = LuaModule::Instance().Import("HotUpdate/DynamicRes/DynamicRes");
        _luaTable = module.type() == lua::Value::Type::Table ? ownHandle(module.asTable()) : lua::Table();
        const lua::Value function = _luaTable.valid() ? _luaTable.get("LuaGetTexture2D") : lua::Value();
        _texLoader = function.type() == lua::Value::Type::Function ? function.asFunction() : lua::Function();
    }
    if (!_texLoader.valid())
        throw std::runtime_error("HotUpdate/DynamicRes/DynamicRes has no function LuaGetTexture2D to load \"" + url + "\"");
    _texLoader.call({lua::Value(url)});
}

void CustomGLoader::OnGetTexutre2D(const std::string& url, engine::Texture2D* tex) {
    const auto waiting = callbacks.find(url);
    if (waiting == callbacks.end()) return;
    // The list is moved out and its entry erased before a loader is told, because a loader that
    // reacts by loading again may add to callbacks during the loop.
    const std::vector<engine::Ref<CustomGLoader>> loaders = std::move(waiting->second);
    callbacks.erase(waiting);
    const bool present = tex && !tex->destroyed();
    // The first texture for a URL stays; a later answer for the same URL does not replace what
    // loaders already share.
    if (present && !cached.contains(url))
        cached.emplace(url, std::make_shared<ui::Texture>(
                                std::static_pointer_cast<engine::Texture2D>(tex->shared_from_this())));
    for (const engine::Ref<CustomGLoader>& handle : loaders) {
        CustomGLoader* loader = handle.get();
        // While it waited, the loader may have been disposed or given another URL; showing this
        // answer would then put up the wrong picture.
        if (!loader || loader->url() != url) continue;
        if (present) loader->onExternalLoadSuccess(cached.at(url));
        else loader->onExternalLoadFailed();
    }
}

void CustomGLoader::DisposeLuaTable() {
    for (auto& [url, texture] : cached) {
        // The mode has to be set before dispose, which acts on it.
        texture->releaseMode = ui::ReleaseMode::Unload;
        texture->dispose();
    }
    cached = {};
    if (_luaTable.valid()) _luaTable.dispose();
    // With both handles empty, the next GetTexture2D imports the module and looks up its function
    // afresh.
    _luaTable = lua::Table();
    _texLoader = lua::Function();
}

}  // namespace KSFramework
