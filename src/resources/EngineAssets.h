// EngineAssets — the script names of the assets bundles hold, and of the
// engine's asset services: Engine.TextAsset (text, bytes), Engine.Texture2D
// (width, height), Engine.Sprite (rect, pivot, texture), Engine.VideoClip
// (length, frameCount), Engine.SceneTemplate (root, what Instantiate
// copies) and Engine.Resources (Load: a named asset from the loaded
// bundles; UnloadUnusedAssets).
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

void RegisterEngineAssetsGlue(lua::Env& env);

}  // namespace KSFramework
