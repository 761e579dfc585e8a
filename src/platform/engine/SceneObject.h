// SceneObject — a named node of the scene: a transform, an ordered list of
// components and ordered children.  Scene objects are made by the engine
// (Engine::createObject, Engine::instantiate, createChild) and owned by it;
// everyone else holds raw pointers for the moment or Ref<SceneObject> to
// keep.  A template (createTemplate) is the same kind of node outside the
// scene: its components are never woken or updated, and instantiate() copies
// it into the scene.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Engine;

class SceneObject : public Object {
public:
    ~SceneObject() override;

    // A new template root, owned by the caller (an asset, a test).
    static std::shared_ptr<SceneObject> createTemplate(std::string name);

    // The engine whose scene holds it; null for a template.
    Engine* engine() const noexcept { return engine_; }
    bool isTemplate() const noexcept { return engine_ == nullptr; }

    Transform& transform() const noexcept { return *transform_; }

    // Hierarchy.  Children keep the order in which they were attached.
    SceneObject* parent() const noexcept { return parent_; }
    SceneObject& root() noexcept;
    std::size_t childCount() const noexcept { return children_.size(); }
    // Throws std::out_of_range past the last child.
    SceneObject* child(std::size_t index) const;
    std::vector<SceneObject*> children() const;
    // A new child at the end of the children; in a template, a template node.
    SceneObject* createChild(std::string name);
    // Moves under `parent` (null: to the root of the scene).  Keeping the
    // world placement adjusts the local values so that the world position,
    // rotation and scale stay as they were; otherwise the local values stay.
    // Throws std::invalid_argument for a parent among its own descendants,
    // a destroyed parent, or a move between a template and the scene.
    void setParent(SceneObject* parent, bool keepWorldPlacement = true);
    // A plain name finds a direct child; "a/b/c" walks down one name per
    // step.  Inactive children are found too; null when nothing matches or
    // the path is empty or has an empty step.
    SceneObject* find(std::string_view path) const;

    // Flags.
    void setActive(bool active);
    bool activeSelf() const noexcept { return activeSelf_; }
    // Its own flag and those of all its ancestors are set.
    bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
    int layer() const noexcept { return layer_; }
    void setLayer(int layer) noexcept { layer_ = layer; }
    bool isStatic() const noexcept { return static_; }
    void setStatic(bool isStatic) noexcept { static_ = isStatic; }
    // Keeps this object's whole hierarchy (the mark goes on its root) when
    // Engine::unloadScene ends the scene.
    void markSurvivesSceneLoad() noexcept { root().survivesSceneLoad_ = true; }
    bool survivesSceneLoad() const noexcept { return survivesSceneLoad_; }

    // Components, in the order they were added.  On a scene object the new
    // component's awake() runs before addComponent returns; an exception
    // from it propagates and leaves the component attached.  Adding to a
    // destroyed object, or one being destroyed, throws std::logic_error.
    template <class T, class... Args>
    T* addComponent(Args&&... args);
    // By registered type name (ComponentTypes); an unknown name throws
    // std::invalid_argument.
    Component* addComponent(std::string_view typeName);
    // Components waiting for end-of-frame destruction are still listed.
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    std::vector<Component*> components() const;

private:
    friend class Engine;

    explicit SceneObject(std::string name);

    // Detached deep copy: flags, local transform, clones of the components
    // (not woken), copies of the children.
    static std::shared_ptr<SceneObject> copyOf(const SceneObject& source);

    void attachComponent(std::shared_ptr<Component> component);
    std::shared_ptr<Component> detachComponent(Component& component);
    // Takes it out of its parent's children (or the scene's roots).
    std::shared_ptr<SceneObject> detach();
    // Appends `self` (this object) to the parent's children, or to the roots.
    void attachTo(SceneObject* parent, std::shared_ptr<SceneObject> self);
    bool isInside(const SceneObject& ancestor) const noexcept;
    void refreshActiveInHierarchy() noexcept;
    void requireAlive(std::string_view action) const;

    Engine* engine_ = nullptr;
    std::shared_ptr<Transform> transform_;
    SceneObject* parent_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool static_ = false;
    bool survivesSceneLoad_ = false;
    bool dying_ = false;
};

template <class T, class... Args>
T* SceneObject::addComponent(Args&&... args) {
    requireAlive("add a component to");
    auto component = Component::make<T>(std::forward<Args>(args)...);
    T* added = component.get();
    attachComponent(std::move(component));
    return added;
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& component : components_)
        if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_)
        if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    return found;
}

}  // namespace engine
