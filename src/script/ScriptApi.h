// ScriptApi — the host classes that every new Lua environment can reach:
// one explicit, ordered list of the classes' glue registrations, run by
// LuaModule for each environment it makes (after the native modules).  The
// list itself is defined in the composition root (boot/ScriptApi.cpp).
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
