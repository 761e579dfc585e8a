// EngineComponent — the script names every component shares
// (Engine.Component): StartCoroutine(routine), which runs a stepped routine
// the host handed out on that component and returns its handle, and
// StopCoroutine(handle).  Component classes take them with
// `.base<engine::Component>()` in their glue.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

void RegisterEngineComponentGlue(lua::Env& env);

}  // namespace KSFramework
