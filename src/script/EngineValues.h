// EngineValues — the engine's colour types that scripts construct and pass
// to host members: Engine.Color (floats 0..1) and Engine.Color32 (0..255).
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

// Publishes Engine.Color(r, g, b[, a]) and Engine.Color32(r, g, b[, a]),
// each with its channels r, g, b, a as fields; Engine.Color also with the
// named colours (white, black, red, ...), Lerp, * by a number and == by
// value.
void RegisterEngineValuesGlue(lua::Env& env);

}  // namespace KSFramework
