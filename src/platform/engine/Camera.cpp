// Camera — the scene-wide search for the main camera.
#include "platform/engine/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace engine {
namespace {

Camera* findMain(const SceneObject& object) {
    if (!object.activeInHierarchy()) return nullptr;
    // Most objects carry no camera; only those that do pay for the list.
    if (object.getComponent<Camera>())
        for (Camera* camera : object.getComponents<Camera>())
            if (camera->isMain && camera->enabled()) return camera;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (Camera* found = findMain(*object.child(i))) return found;
    return nullptr;
}

}  // namespace

Camera* Camera::main() {
    if (!Engine::hasCurrent()) return nullptr;
    for (SceneObject* root : Engine::current().roots())
        if (Camera* found = findMain(*root)) return found;
    return nullptr;
}

}  // namespace engine
