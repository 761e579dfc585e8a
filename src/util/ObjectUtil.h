// ObjectUtil — static helpers through which scripts handle scene objects:
// activation, transforms, the main camera, sprites, instantiating a template
// under a parent, and destruction.
//
// Every member is one or two engine calls on the current engine's scene.
// Objects arrive as raw pointers that are live or null (a script's handle
// to a destroyed object reads as null).  A null object, or a missing main
// camera, makes a member do nothing: setters and loggers return at once,
// getters answer null or false.  Destroying a template's part throws
// std::invalid_argument: templates are assets, not scene objects.  Log lines
// go to the engine console, vectors in their "(x, y, z)" text form and
// objects as "name (type)", or "null".  Main thread only.
#pragma once

#include "base/World.h"
#include "platform/engine/Vector3.h"

namespace engine {
class Component;
class SceneObject;
class Sprite;
class Transform;
}  // namespace engine

namespace lua {
class Env;
}

namespace KSFramework {

class ObjectUtil {
public:
    ObjectUtil() = delete;

    // Publishes the class as KSFramework.ObjectUtil.
    static void RegisterGlue(lua::Env& env);

    // ObjectUtil's state in the client world.
    struct State {
        // The last camera target of LerpCameraPos.
        engine::Vector3 vec3;
    };
    static State& state() { return base::World::current().get<State>(); }

    // Sets the object's own active flag.
    static void SetActive(engine::SceneObject* obj, bool isActice);
    // Active in the hierarchy: its own flag and every ancestor's set.
    static bool GetObjectActive(engine::SceneObject* obj);
    static engine::Transform* GetTransform(engine::SceneObject* obj);
    // Local position, relative to the parent.
    static void SetObjectTransform(engine::SceneObject* obj, float x, float y, float z);
    // Local scale.
    static void SetScale(engine::SceneObject* obj, float x, float y, float z);
    // World rotation from Euler angles in degrees.
    static void SetObjectRotation(engine::Transform* trans, float x, float y, float z);
    // Logs the world position.
    static void LogPos(engine::SceneObject* obj);

    // The main camera's transform (engine::Camera::main), or null.
    static engine::Transform* GetCameraTran();
    // Logs the main camera's object, then sets its world position.
    static void SetCameraPos(float x, float y, float z);
    // Eases the main camera toward (x, its height, z); called once a frame,
    // it covers deltaTime * 5 of the remaining way (all of it from 0.2 s).
    static void LerpCameraPos(float x, float z);

    // Logs the sprite and the object's sprite renderer, then gives that
    // renderer the sprite (null clears it).  Without a sprite renderer the
    // two lines are still written, the renderer as "null", and nothing
    // changes.
    static void SetTexture(engine::SceneObject* obj, engine::Sprite* sp);

    // A copy of `prefab` (a template or a scene object) as the last child of
    // `parent`, its stored transform taken as local to the parent; null when
    // either is null.  A template parent throws std::invalid_argument.
    static engine::SceneObject* AttachChild(engine::SceneObject* parent, engine::SceneObject* prefab);

    // Asks the engine to destroy the object or component at the end of the
    // running frame (of the next one, between frames).
    static void Destroy(engine::SceneObject* obj);
    static void Destroy(engine::Component* component);
};

}  // namespace KSFramework
