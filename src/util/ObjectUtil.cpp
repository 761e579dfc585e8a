// ObjectUtil — scene-object helpers over the engine's scene.
#include "util/ObjectUtil.h"

#include "base/Console.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace KSFramework {
namespace {

// Carries script requests to the engine's scene, dropping those whose object or main camera is
// null. The textOf overloads turn objects, sprites and components into log text. AttachChild and
// both Destroy forms go through sceneOf, which finds the owning engine and turns templates away;
// LerpCameraPos alone keeps something between calls, its last target in the world's State.
std::string textOf(const engine::SceneObject* object) {
    return object ? object->name() + " (engine::SceneObject)" : "null";
}

std::string textOf(const engine::Sprite* sprite) { return sprite ? sprite->name() + " (engine::Sprite)" : "null"; }

// A component is known by its object's name, components having none of their own.
std::string textOf(const engine::Component* component) {
    // A component attached to no object also reads "null", just as a null component does.
    const engine::SceneObject* owner = component ? component->sceneObject() : nullptr;
    return owner ? owner->name() + " (" + component->typeName() + ")" : "null";
}

// The engine whose scene holds the object; templates have none.
engine::Engine& sceneOf(const engine::SceneObject& object, std::string_view member) {
    // Checked before the engine is used, since a template has none to dereference; the member name
    // only serves the message.
    if (object.isTemplate())
        throw std::invalid_argument("ObjectUtil." + std::string(member) + ": \"" + object.name() +
                                    "\" belongs to a template, not to the scene");
    return *object.engine();
}

}  // namespace

void ObjectUtil::SetActive(engine::SceneObject* obj, bool isActice) {
    if (obj) obj->setActive(isActice);
}

// Can be false right after SetActive(obj, true), when an ancestor is inactive.
bool ObjectUtil::GetObjectActive(engine::SceneObject* obj) { return obj && obj->activeInHierarchy(); }

engine::Transform* ObjectUtil::GetTransform(engine::SceneObject* obj) { return obj ? &obj->transform() : nullptr; }

void ObjectUtil::SetObjectTransform(engine::SceneObject* obj, float x, float y, float z) {
    if (obj) obj->transform().setLocalPosition({x, y, z});
}

void ObjectUtil::SetScale(engine::SceneObject* obj, float x, float y, float z) {
    if (obj) obj->transform().setLocalScale({x, y, z});
}

// Takes a transform rather than an object, so the result of GetCameraTran can be passed in to turn
// the camera.
void ObjectUtil::SetObjectRotation(engine::Transform* trans, float x, float y, float z) {
    if (trans) trans->setEulerAngles({x, y, z});
}

void ObjectUtil::LogPos(engine::SceneObject* obj) {
    if (obj) base::Console::log(obj->transform().position().toString());
}

engine::Transform* ObjectUtil::GetCameraTran() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? &camera->transform() : nullptr;
}

void ObjectUtil::SetCameraPos(float x, float y, float z) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    base::Console::log(textOf(camera->sceneObject()));
    camera->transform().setPosition({x, y, z});
}

void ObjectUtil::LerpCameraPos(float x, float z) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Transform& transform = camera->transform();
    const engine::Vector3 from = transform.position();
    engine::Vector3& target = state().vec3;
    // Taking y from the current position keeps the camera's height unchanged.
    target = {x, from.y, z};
    // The clamp stops a long frame from overshooting. At 0.016 s t is 0.08, so a camera at x 0
    // with target 10 moves to 0.8, then to 1.536; at 0.5 s the raw 2.5 becomes 1 and it lands on
    // the target.
    const auto t = std::clamp(static_cast<float>(camera->engine().deltaTime() * 5.0), 0.0f, 1.0f);
    transform.setPosition(from + (target - from) * t);
}

void ObjectUtil::SetTexture(engine::SceneObject* obj, engine::Sprite* sp) {
    if (!obj) return;
    auto* renderer = obj->getComponent<engine::SpriteRenderer>();
    base::Console::log(textOf(sp));
    base::Console::log(textOf(renderer));
    if (renderer) renderer->sprite = sp;
}

engine::SceneObject* ObjectUtil::AttachChild(engine::SceneObject* parent, engine::SceneObject* prefab) {
    if (!parent || !prefab) return nullptr;
    // Only the parent is checked, as its engine makes the copy; the prefab may itself be a
    // template.
    return sceneOf(*parent, "AttachChild").instantiate(*prefab, parent);
}

void ObjectUtil::Destroy(engine::SceneObject* obj) {
    if (obj) sceneOf(*obj, "Destroy").destroy(obj);
}

void ObjectUtil::Destroy(engine::Component* component) {
    // The engine is reached through the owner, so a component without one is ignored, and one on a
    // template throws as its object would.
    engine::SceneObject* owner = component ? component->sceneObject() : nullptr;
    if (owner) sceneOf(*owner, "Destroy").destroy(component);
}

}  // namespace KSFramework
