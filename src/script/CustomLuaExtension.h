// CustomLuaExtension — the native code scripts get: the built-in modules
// "pb" (protocol buffers), "sqlite" (SQLite 3) and "CJson" (JSON, also
// under lua-cjson's own names "cjson" and "cjson.safe"), and a clear refusal
// of every other native module.  The modules live in the native runtime
// library; this only registers them.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

class CustomLuaExtension {
public:
    CustomLuaExtension() = delete;

    // Registers the modules with `env`, so that `require` of each name
    // opens it: "cjson" is the very module "CJson" (one table, one
    // configuration), "cjson.safe" is lua-cjson's safe module of its own,
    // whose functions return nil and the message instead of raising.
    // Then no native module comes from disk: `require` of a name no other
    // searcher found says native modules are not available in this host,
    // and `package.loadlib` answers nil, that message and "absent", as a
    // stock Lua built without dynamic libraries does.
    static void RegisterAll(lua::Env& env);
};

}  // namespace KSFramework
