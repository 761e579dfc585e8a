// EngineDebug — Engine.Debug: Log, LogWarning and LogError write a script
// value to the engine console at that severity (numbers and booleans in the
// host's text form, nil as nothing, anything else by its kind), Assert
// writes an error when its condition is false.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

void RegisterEngineDebugGlue(lua::Env& env);

}  // namespace KSFramework
