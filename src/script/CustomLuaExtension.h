// CustomLuaExtension — the native Lua modules every environment offers as
// built-ins: "pb" (protocol buffers), "sqlite" (SQLite 3) and "CJson" (JSON).
// The modules live in the native runtime library; this only registers them.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

class CustomLuaExtension {
public:
    CustomLuaExtension() = delete;

    // Registers the three modules with `env`, in the order above, so that
    // `require` of each name opens it.
    static void RegisterAll(lua::Env& env);
};

}  // namespace KSFramework
