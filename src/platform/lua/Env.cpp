// Env — creating and closing the interpreter, print, the host searcher, and
// running chunks.
#include "platform/lua/Env.h"

#include <climits>
#include <new>
#include <string>

#include "base/Console.h"
#include "base/Text.h"
#include "platform/lua/Error.h"
#include "platform/lua/Finalizers.h"
#include "platform/lua/Guard.h"
#include "platform/lua/Namespace.h"
#include "platform/lua/Protected.h"
#include "platform/lua/StackGuard.h"
#include "platform/lua/StaleHandle.h"

namespace lua {
namespace {

int print(lua_State* L) {
    const int count = lua_gettop(L);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (int index = 1; index <= count; ++index) {
        if (index > 1) luaL_addchar(&buffer, '\t');
        luaL_tolstring(L, index, nullptr);
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    std::size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    return detail::guarded(L, [&] {
        base::Console::log(std::string_view(text, length));
        return 0;
    });
}

// What the host loaders made of a module: nothing, a loaded chunk (pushed),
// or a chunk that did not compile (its error message pushed).
enum class Found { Nothing, Chunk, Broken };

Found runLoaders(lua_State* L, const char* name, std::size_t length) {
    const std::string moduleName(name, length);
    const std::string chunkName = "@" + moduleName;
    auto& loaders = detail::coreOf(L).loaders;
    for (std::size_t i = 0; i < loaders.size(); ++i) {
        const std::optional<base::Bytes> source = loaders[i](moduleName);
        if (!source) continue;
        const int status = luaL_loadbufferx(L, reinterpret_cast<const char*>(source->data()), source->size(),
                                            chunkName.c_str(), "t");
        return status == LUA_OK ? Found::Chunk : Found::Broken;
    }
    return Found::Nothing;
}

// package.searchers entry: (name) -> loader, name | reason.
int searchHostLoaders(lua_State* L) {
    std::size_t length = 0;
    const char* name = luaL_checklstring(L, 1, &length);
    const Found found = static_cast<Found>(
        detail::guarded(L, [&] { return static_cast<int>(runLoaders(L, name, length)); }));
    switch (found) {
    case Found::Nothing:
        lua_pushfstring(L, "\n\tno host loader has '%s'", name);
        return 1;
    case Found::Chunk: lua_pushvalue(L, 1); return 2;
    case Found::Broken:
        return luaL_error(L, "error loading module '%s' from a host loader:\n\t%s", name, lua_tostring(L, -1));
    }
    return 0;
}

// No native code comes from disk: package.loadlib goes, and so do the two C
// searchers (the standard library's third and fourth, after package.preload
// and the Lua file searcher), whatever a script puts into package.cpath.
void removeNativeLoading(lua_State* L) {
    lua_getglobal(L, "package");
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    lua_getfield(L, -1, "searchers");
    for (lua_Integer i = static_cast<lua_Integer>(lua_rawlen(L, -1)); i >= 3; --i) {
        lua_pushnil(L);
        lua_rawseti(L, -2, i);
    }
    lua_pop(L, 2);
}

void insertSearcher(lua_State* L) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "searchers");
    // After the built-in modules' searcher (package.preload), before the Lua file searcher.
    for (lua_Integer i = static_cast<lua_Integer>(lua_rawlen(L, -1)); i >= 2; --i) {
        lua_rawgeti(L, -1, i);
        lua_rawseti(L, -2, i + 1);
    }
    lua_pushcfunction(L, searchHostLoaders);
    lua_rawseti(L, -2, 2);
    lua_pop(L, 2);
}

void setUp(lua_State* L, detail::Core& core) {
    luaL_openlibs(L);
    detail::protectFinalizers(L);
    lua_getglobal(L, "package");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "path");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "cpath");
    lua_pop(L, 1);
    removeNativeLoading(L);
    insertSearcher(L);
    lua_pushcfunction(L, print);
    lua_setglobal(L, "print");

    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    core.objectCache = luaL_ref(L, LUA_REGISTRYINDEX);
}

}  // namespace

Env::Env() : core_(std::make_shared<detail::Core>()) {
    lua_State* L = luaL_newstate();
    if (!L) throw std::bad_alloc();
    *static_cast<detail::Core**>(lua_getextraspace(L)) = core_.get();
    core_->state = L;
    setUp(L, *core_);
}

Env::~Env() { dispose(); }

void Env::dispose() noexcept {
    lua_State* L = core_->state;
    if (!L) return;
    // Stale first: host objects finalized while the interpreter closes may
    // still let go of handles, which must then leave it alone.
    core_->state = nullptr;
    imports_.clear();
    lua_close(L);
    core_->dropClasses();
    core_->loaders.clear();
}

lua_State* Env::state() const {
    if (!core_->state) throw StaleHandle("Lua environment used after it was disposed");
    return core_->state;
}

void Env::addLoader(Loader loader) {
    state();
    core_->loaders.push_back(std::move(loader));
}

void Env::addBuiltin(const std::string& name, lua_CFunction open) {
    lua_State* L = state();
    StackGuard guard(L);
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushcfunction(L, open);
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 1);
}

Results Env::run(std::string_view source, const std::string& chunkName, const Results& args) {
    lua_State* L = state();
    StackGuard guard(L);
    detail::pushMessageHandler(L);
    const int handler = lua_gettop(L);
    const int status = luaL_loadbufferx(L, source.data(), source.size(), chunkName.c_str(), "t");
    if (status != LUA_OK) throw detail::popError(L, status);
    if (args.size() > INT_MAX || !lua_checkstack(L, static_cast<int>(args.size())))
        throw Error("no Lua stack space left for " + std::to_string(args.size()) + " chunk arguments");
    for (const Value& arg : args) arg.push(L);
    detail::protectedCall(L, static_cast<int>(args.size()), LUA_MULTRET, handler);
    Results results;
    for (int index = handler + 1; index <= lua_gettop(L); ++index) results.push_back(Value::fromStack(L, index));
    lua_settop(L, handler - 1);
    return results;
}

Value Env::require(const std::string& name) {
    // A constant chunk named "chunk" that receives the name as its argument:
    // the name is outside text and never becomes code.
    const Results results = run("return require(...)", "chunk", {Value(name)});
    // Lua 5.3's require hands back exactly one value.
    return results.empty() ? Value() : results.front();
}

Value Env::import(const std::string& name) {
    const std::string key = base::lowerCase(name);
    if (const auto found = imports_.find(key); found != imports_.end()) return found->second;
    Value module = require(key);
    imports_.insert_or_assign(key, module);
    return module;
}

Table Env::globals() const {
    lua_State* L = state();
    lua_pushglobaltable(L);
    Table table = Table::fromStack(L, -1);
    lua_pop(L, 1);
    return table;
}

Table Env::ensureTable(std::string_view path) {
    lua_State* L = state();
    detail::pushNamespace(L, path);
    Table table = Table::fromStack(L, -1);
    lua_pop(L, 1);
    return table;
}

}  // namespace lua
