// EngineTime — the engine clock for scripts, as Engine.Time's static
// properties: time, deltaTime, unscaledTime, unscaledDeltaTime,
// realtimeSinceStartup, frameCount, fixedDeltaTime and timeScale (the last
// two also written), read from the running engine at each access.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

void RegisterEngineTimeGlue(lua::Env& env);

}  // namespace KSFramework
