// LuaModule — the client's one Lua environment, the loader through which
// `require` finds the game's scripts, and the import cache of module results.
//
// Every other host part reaches Lua through Instance(): behaviours and
// windows build their instance tables with CreateByNew, the script-call
// helpers import modules, the boot sequence replaces the environment on a
// restart with ReCreate.  A new environment gets, in this order, the host
// loader (CustomLoader), stock Lua's print (StockPrint), the native modules
// (CustomLuaExtension::RegisterAll) and the script-facing classes
// (ScriptClasses).  docs/lua-environment.md lists what scripts see differ
// from stock Lua 5.3.
//
// One module per client world.  Lua handles held anywhere in the host belong
// to the current environment and live in the world's per-generation pieces
// (base::World): ReCreate and Close end the script generation, which drops
// them, before the environment goes (a handle that outlives it turns stale
// and is never touched).  The import cache is the environment's own
// (lua::Env::import), so it holds results of the current environment only.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Bytes.h"
#include "base/World.h"
#include "platform/lua/Env.h"
#include "platform/lua/Table.h"
#include "platform/lua/Value.h"

namespace KSFramework {

class LuaModule {
public:
    LuaModule(const LuaModule&) = delete;
    LuaModule& operator=(const LuaModule&) = delete;

    // The script host's settings in the client world.
    struct State {
        // The glue registrations every new environment gets: the composition
        // root sets them (the program, to the boot folder's list of classes)
        // before the first environment is made.  Unset, an environment has
        // the loader and the native modules only.
        void (*ScriptClasses)(lua::Env& env) = nullptr;
    };
    static State& state() { return base::World::current().get<State>(); }

    // The world's one module, made with its environment on first use.
    static LuaModule& Instance();

    // The loader handed to every environment: the script "<fileName>.lua",
    // the whole path lower-cased (base::lowerCase; slashes are the separators
    // the name was written with, dots stay dots), from ResMgr::GetLuaFile.
    // A missing or empty script is nullopt, so that `require` goes on to its
    // other searchers.  As stock Lua reads a script file, a leading UTF-8
    // byte-order mark and then a first line starting with '#' are skipped
    // (an empty line keeps the line numbers).  A precompiled (binary) chunk
    // throws: scripts load from source text only.
    static std::optional<base::Bytes> CustomLoader(const std::string& fileName);

    // The cached result of CallScript for the lower-cased name; a result
    // once stored (nil included) is returned until the cache is cleared.
    lua::Value Import(const std::string& fileName);
    // `require(path)`, uncached: the module's value (true for a module that
    // returned nothing).  A missing module or an error in its body throws
    // lua::Error.
    lua::Value CallScript(const std::string& path);
    // The module's "New" called with `target` alone; its first result when
    // that is a table, else an empty handle.  A module that returns no
    // table, or a table without a "New" function, throws.
    lua::Table CreateByNew(const std::string& luaPath, const lua::Value& target);

    // Ends the script generation, disposes the environment and makes a
    // fresh one, with an empty import cache.  Should the fresh one fail to
    // set up, the module is left with no environment and the error
    // propagates.
    static void ReCreate();
    // Ends the script generation and closes the environment now, so that
    // the scripts' finalizers run while the rest of the client still lives.
    // The module then has no environment until a ReCreate; nothing runs
    // Lua in it meanwhile.
    static void Close();
    void ClearAllCache();

    // The live environment; null after Close and after a ReCreate that failed.
    lua::Env* luaEnv() noexcept { return _luaEnv.get(); }

    // Publishes KSFramework.LuaModule.  ReCreate stays host-side: it closes
    // the interpreter that a calling script would still be running in.
    static void RegisterGlue(lua::Env& env);

private:
    LuaModule();

    static std::unique_ptr<lua::Env> createEnvironment();
    lua::Env& env();
    void closeEnvironment() noexcept;

    std::unique_ptr<lua::Env> _luaEnv;
};

}  // namespace KSFramework
