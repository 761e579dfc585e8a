// EngineScene — the script names of the scene: Engine.Object (name,
// Instantiate, Destroy, DestroyImmediate, DontDestroyOnLoad),
// Engine.SceneObject (made with Engine.SceneObject(name); transform, flags,
// layer, Find, GetComponent, GetComponents, AddComponent) and
// Engine.Transform (placement in local and world space, the hierarchy,
// GetEnumerator over the children).  Components find each other by script
// name: GetComponent("Engine.Camera") or the short "Camera"; "Component",
// "Behaviour" and "Renderer" also find the classes derived from them.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

void RegisterEngineSceneGlue(lua::Env& env);

}  // namespace KSFramework
