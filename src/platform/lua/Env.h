// Env — one Lua 5.3 environment: the interpreter with its standard libraries,
// the way `require` finds modules, and the entry points for running code.
//
// `require` searches, in this order: the built-in modules (addBuiltin), the
// host loaders in the order they were added (addLoader), then the standard
// file searchers, which find nothing because package.path and package.cpath
// are empty: no script and no native code is ever loaded from disk.  A host
// loader's source is loaded as a text chunk named "@" + the module name, so
// messages and tracebacks show the module name as the file.
//
// Lua's `print` writes one message per call to the engine console log, its
// arguments converted as `tostring` does and joined by tabs.
//
// Everything else a host needs is reached through handles (globals(),
// ensureTable()), cached module imports (import()) and the glue (lua::Class,
// lua::Enum).  dispose() closes the interpreter and drops the imports; every
// handle of the environment is stale from then on.
#pragma once

#include <lua.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/lua/Core.h"
#include "platform/lua/Table.h"
#include "platform/lua/Value.h"

namespace lua {

class Env {
public:
    Env();
    ~Env();
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

    // Closes the interpreter; a second call does nothing.
    void dispose() noexcept;
    bool disposed() const noexcept { return core_->state == nullptr; }

    // The interpreter, for glue and built-in modules; throws StaleHandle once disposed.
    lua_State* state() const;

    void addLoader(Loader loader);
    // A native module that `require(name)` opens with `open`.
    void addBuiltin(const std::string& name, lua_CFunction open);

    // Runs a text chunk under `chunkName` with `args` as its arguments (the
    // chunk's `...`) and returns its results.  A syntax error or a Lua error
    // while running throws lua::Error.
    Results run(std::string_view source, const std::string& chunkName, const Results& args = {});

    // `require(name)`, uncached: the module's value (true for a module that
    // returned nothing).  A missing module or an error in its body throws
    // lua::Error.
    Value require(const std::string& name);
    // `require` cached for this environment: the first result for a
    // name (nil included) is returned until clearImports().  Names that
    // differ only in ASCII letter case are one module, as the host's script
    // files are found by their lower-case paths; `require` is called with
    // the lower-case name.
    Value import(const std::string& name);
    void clearImports() noexcept { imports_.clear(); }

    Table globals() const;
    // The global table at a dotted path, made on demand ("KSFramework.UI").
    Table ensureTable(std::string_view path);

private:
    std::shared_ptr<detail::Core> core_;
    std::unordered_map<std::string, Value> imports_;
};

}  // namespace lua
