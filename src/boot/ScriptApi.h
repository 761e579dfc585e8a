// ScriptApi — the host classes that every new Lua environment can reach:
// one explicit, ordered list of the classes' glue registrations.  It names
// classes of every folder, so it sits at the top with the boot sequence; the
// program hands it to LuaModule (the world's ScriptClasses setting), which
// runs it for each environment it makes (after the native modules).
//
// Every component class of the list inherits Engine.Component
// (script/ComponentGlue.h), registered first: StartCoroutine(routine) runs a
// stepped routine that a host member handed out (ResMgr.Instance:LoadPrefab,
// LoadMaterial, LoadSpriteAtlas, ObjectPoolManager:CreatePool) on that
// component and returns its handle; StopCoroutine(handle) stops it.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

class ScriptApi {
public:
    ScriptApi() = delete;

    // Registers every class of the list with `env`, in the list's order.
    static void RegisterAll(lua::Env& env);
};

}  // namespace KSFramework
