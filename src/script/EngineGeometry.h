// EngineGeometry — the engine's shapes for scripts: Engine.Rect,
// Engine.Bounds (an axis-aligned box), Engine.Ray, Engine.Ray2D and
// Engine.Plane, each with its tests (Contains, Intersects, Raycast, ...),
// and == by value.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

void RegisterEngineGeometryGlue(lua::Env& env);

}  // namespace KSFramework
