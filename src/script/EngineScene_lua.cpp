// EngineScene_lua — objects, scene objects and transforms.
#include "script/EngineScene.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/Class.h"
#include "platform/lua/ScriptNames.h"
#include "script/Enumerator.h"

namespace KSFramework {
namespace {

using engine::Component;
using engine::Engine;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

// `name` is the script name of `type` or its last part ("Camera").
bool named(const std::type_info& type, std::string_view name) {
    // The lookup is by exact type. A type with no recorded name matches nothing, even if a class
    // it derives from has one.
    const std::string* scriptName = lua::ScriptNames::nameOf(type);
    if (!scriptName) return false;
    // The view refers to the string ScriptNames holds, so comparing names copies nothing.
    const std::string_view full = *scriptName;
    // For "Engine.Camera" the last dot is at 6, so substr(7) gives "Camera". A name without a dot
    // also works: rfind returns npos, adding 1 wraps to 0, and the whole name is compared. Case
    // matters.
    return full == name || full.substr(full.rfind('.') + 1) == name;
}

// Derived classes are found only through the three names Component, Behaviour and Renderer. Any
// other name must be that of the component's own type, so a new family of classes needs its own
// test here.
bool matches(const Component& component, std::string_view name) {
    // typeid(component) gives the type of the actual object, while typeid(Component) is the fixed
    // base type. The second test therefore makes "Component" match every component.
    if (named(typeid(component), name) || named(typeid(Component), name)) return true;
    if (named(typeid(engine::Behaviour), name)) return dynamic_cast<const engine::Behaviour*>(&component);
    // A SpriteRenderer asked for as "Renderer" fails the exact test above, since its own name ends
    // in "SpriteRenderer", and is accepted by this cast. The pointer becomes true when the cast
    // succeeds.
    if (named(typeid(engine::Renderer), name)) return dynamic_cast<const engine::Renderer*>(&component);
    return false;
}

// Keeps the order of object.components() and gives an empty vector when nothing matches. The
// pointers do not own the components.
std::vector<Component*> componentsNamed(const SceneObject& object, std::string_view name) {
    std::vector<Component*> found;
    for (Component* component : object.components())
        if (matches(*component, name)) found.push_back(component);
    return found;
}

// Stops at the first match, so the result is the one componentsNamed would list first. No match
// gives null, not an error.
Component* componentNamed(const SceneObject& object, const std::string& name) {
    for (Component* component : object.components())
        if (matches(*component, name)) return component;
    return nullptr;
}

// By the type's name, as GetComponent finds it: "AudioSource" or "Engine.AudioSource".
Component* addComponent(SceneObject& object, const std::string& typeName) {
    // Only a leading "Engine." is removed: "Engine.AudioSource" loses 7 characters and becomes
    // "AudioSource", while "AudioSource" passes unchanged. A name with another prefix is handed on
    // whole.
    constexpr std::string_view engineNames = "Engine.";
    const std::string_view name = typeName;
    return object.addComponent(name.starts_with(engineNames) ? name.substr(engineNames.size()) : name);
}

lua::Owned<SceneObject> makeSceneObject(const std::string& name) {
    SceneObject* made = Engine::current().createObject(name);
    // createObject returns a plain pointer, so shared_from_this is used to join the ownership that
    // already exists; a second, separate shared_ptr would delete the object twice. The cast is
    // sound because made is known to be a SceneObject.
    return {std::static_pointer_cast<SceneObject>(made->shared_from_this())};
}

// Scripts give the parent as a Transform, but the engine takes a SceneObject. A null parent is
// passed on as null, which is also how the one-argument Instantiate calls this.
SceneObject* instantiate(const SceneObject& original, Transform* parent) {
    return Engine::current().instantiate(original, parent ? &parent->sceneObject() : nullptr);
}

// Children in order, as the hierarchy is when the enumerator is made.
std::shared_ptr<Enumerator> children(const Transform& transform) {
    // Copying the children first means a script can call SetParent on them while it walks, without
    // skipping or repeating one. Only direct children are listed, not their descendants.
    std::vector<lua::Value> items;
    for (SceneObject* child : transform.sceneObject().children()) items.emplace_back(&child->transform());
    return std::make_shared<Enumerator>(std::move(items));
}

// Instantiate, Destroy and DestroyImmediate are each bound twice under one name, for different
// arguments. Destroying a component goes to the engine as that component, not as the scene object
// it sits on.
void registerObject(lua::Env& env) {
    lua::Class<engine::Object>(env, "Engine.Object")
        .property("name", [](const engine::Object& object) { return object.name(); },
                  [](engine::Object& object, std::string name) { object.setName(std::move(name)); })
        .staticMethod("Instantiate", [](const SceneObject& original) { return instantiate(original, nullptr); })
        .staticMethod("Instantiate", &instantiate)
        .staticMethod("Destroy", [](SceneObject* object) { Engine::current().destroy(object); })
        .staticMethod("Destroy", [](Component* component) { Engine::current().destroy(component); })
        .staticMethod("DestroyImmediate", [](SceneObject* object) { Engine::current().destroyImmediate(object); })
        .staticMethod("DestroyImmediate",
                      [](Component* component) { Engine::current().destroyImmediate(component); })
        .staticMethod("DontDestroyOnLoad", [](SceneObject& object) { object.markSurvivesSceneLoad(); });
}

// activeSelf and activeInHierarchy have getters only, so scripts change the active state through
// SetActive. Lookup and adding use the helpers above, which take script names.
void registerSceneObject(lua::Env& env) {
    lua::Class<SceneObject>(env, "Engine.SceneObject")
        .base<engine::Object>()
        .constructor(&makeSceneObject)
        .staticMethod("Find", [](const std::string& name) { return Engine::current().find(name); })
        .property("transform", [](const SceneObject& object) -> Transform& { return object.transform(); })
        .property("activeSelf", &SceneObject::activeSelf)
        .property("activeInHierarchy", &SceneObject::activeInHierarchy)
        .property("layer", &SceneObject::layer, &SceneObject::setLayer)
        .property("isStatic", &SceneObject::isStatic, &SceneObject::setStatic)
        .method("SetActive", &SceneObject::setActive)
        .method("GetComponent", &componentNamed)
        .method("GetComponents", [](const SceneObject& object, const std::string& name) {
            // The lambda holds the name as a string for the whole call, and componentsNamed views
            // it. The returned vector keeps no reference to it.
            return componentsNamed(object, name);
        })
        .method("AddComponent", &addComponent);
}

// The hierarchy belongs to the scene objects, so parent, childCount, GetChild and Find go through
// sceneObject() and turn the result back into a Transform. Placement members are bound straight to
// Transform.
void registerTransform(lua::Env& env) {
    lua::Class<Transform>(env, "Engine.Transform")
        .base<engine::Object>()
        .property("gameObject", [](const Transform& t) -> SceneObject& { return t.sceneObject(); })
        .property("position", &Transform::position, &Transform::setPosition)
        .property("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
        .property("rotation", &Transform::rotation, &Transform::setRotation)
        .property("localRotation", &Transform::localRotation, &Transform::setLocalRotation)
        .property("eulerAngles", &Transform::eulerAngles, &Transform::setEulerAngles)
        .property("localEulerAngles", &Transform::localEulerAngles, &Transform::setLocalEulerAngles)
        .property("localScale", &Transform::localScale, &Transform::setLocalScale)
        .property("lossyScale", &Transform::lossyScale)
        .property("parent", &Transform::parent,
                  [](Transform& t, Transform* parent) {
                      // Assigning nil arrives as a null parent and is passed on as such. Whether
                      // the world position stays is left to setParent's default.
                      t.sceneObject().setParent(parent ? &parent->sceneObject() : nullptr);
                  })
        .property("childCount", [](const Transform& t) { return static_cast<std::int64_t>(t.sceneObject().childCount()); })
        .method("GetChild",
                [](const Transform& t, std::size_t index) -> Transform& { return t.sceneObject().child(index)->transform(); })
        .method("Find", [](const Transform& t, const std::string& path) -> Transform* {
            SceneObject* found = t.sceneObject().find(path);
            // A path that finds nothing must be caught before transform() is called on it; the
            // script then gets nil.
            return found ? &found->transform() : nullptr;
        })
        .method("SetParent", [](Transform& t, Transform* parent) {
            // The same call as the parent setter, so t.parent = p and t:SetParent(p) act alike.
            t.sceneObject().setParent(parent ? &parent->sceneObject() : nullptr);
        })
        .method("SetParent", [](Transform& t, Transform* parent, bool worldPositionStays) {
            // This form alone lets the script choose worldPositionStays instead of taking the
            // default.
            t.sceneObject().setParent(parent ? &parent->sceneObject() : nullptr, worldPositionStays);
        })
        .method("Translate", [](Transform& t, Vector3 offset) { t.setPosition(t.position() + offset); })
        .method("TransformPoint", &Transform::transformPoint)
        .method("InverseTransformPoint", &Transform::inverseTransformPoint)
        .method("GetEnumerator", &children);
}

}  // namespace

void RegisterEngineSceneGlue(lua::Env& env) {
    // Object is registered first because the two classes after it name it as their base. The
    // Enumerator that GetEnumerator returns is published by separate glue, EngineCollections.
    registerObject(env);
    registerSceneObject(env);
    registerTransform(env);
}

}  // namespace KSFramework
