// EngineComponents — the script names of the engine's components and what
// they draw with: Engine.Behaviour (enabled), Engine.Camera (main, field of
// view, projection, depth), Engine.Renderer and its Engine.MeshRenderer,
// Engine.SkinnedMeshRenderer and Engine.SpriteRenderer (material, enabled,
// sorting order, property blocks), Engine.ParticleSystem (start values,
// Play, Stop), Engine.MaterialPropertyBlock, Engine.Material and
// Engine.Shader.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

void RegisterEngineComponentsGlue(lua::Env& env);

}  // namespace KSFramework
