// SceneObject — hierarchy, flags, lookups and components.
#include "platform/engine/SceneObject.h"

#include "platform/engine/ComponentTypes.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

namespace engine {

// Maintains the scene tree. A node owns its children and components through shared pointers, while
// parent_ and owner_ are raw links back. Moves go through detach() and then attachTo(), which
// recomputes the cached activity of the whole subtree from the new parent. A null engine_ marks a
// template: its new components are not handed to Engine::adopt(), and it has no root list to fall
// back on. Adding children or components and changing the parent first pass requireAlive().
SceneObject::SceneObject(std::string name)
    : Object(std::move(name)), transform_(std::make_shared<Transform>(*this)) {}

SceneObject::~SceneObject() {
    // Someone may still hold a component or child alive; it must not point here.
    for (const auto& component : components_) component->owner_ = nullptr;
    for (const auto& child : children_) child->parent_ = nullptr;
}

std::shared_ptr<SceneObject> SceneObject::createTemplate(std::string name) {
    // The constructor is private, out of reach of std::make_shared, hence the plain new. engine_
    // stays null, which makes the node a template.
    return std::shared_ptr<SceneObject>(new SceneObject(std::move(name)));
}

SceneObject& SceneObject::root() noexcept {
    SceneObject* top = this;
    while (top->parent_) top = top->parent_;
    return *top;
}

SceneObject* SceneObject::child(std::size_t index) const {
    if (index >= children_.size())
        throw std::out_of_range("scene object \"" + name() + "\" has " + std::to_string(children_.size()) +
                                " children, no child at index " + std::to_string(index));
    return children_[index].get();
}

std::vector<SceneObject*> SceneObject::children() const {
    std::vector<SceneObject*> all;
    all.reserve(children_.size());
    for (const auto& child : children_) all.push_back(child.get());
    return all;
}

SceneObject* SceneObject::createChild(std::string name) {
    requireAlive("add a child to");
    if (engine_) return engine_->createObject(std::move(name), this);
    std::shared_ptr<SceneObject> node(new SceneObject(std::move(name)));
    // Taken before the move below empties the shared pointer.
    SceneObject* created = node.get();
    created->attachTo(this, std::move(node));
    return created;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPlacement) {
    requireAlive("move");
    // Naming the current parent again changes nothing, not even the place among the siblings; a
    // real move appends at the end.
    if (parent == parent_) return;
    if (parent) {
        if (parent->destroyed() || parent->dying_)
            throw std::invalid_argument("cannot move \"" + name() + "\" under the destroyed scene object \"" +
                                        parent->name() + "\"");
        // A template has a null engine_, so differing pointers reveal a move across the border
        // between template and scene.
        if (parent->engine_ != engine_)
            throw std::invalid_argument("cannot move \"" + name() + "\" between a template and the scene");
        // Either case would close a loop in the tree, and upward walks such as root() would not
        // end.
        if (parent == this || parent->isInside(*this))
            throw std::invalid_argument("cannot move \"" + name() + "\" under its own descendant \"" +
                                        parent->name() + "\"");
    } else if (!engine_) {
        // attachTo() with a null parent appends to the engine's roots, and a template has no
        // engine.
        throw std::invalid_argument("cannot take \"" + name() + "\" out of its template: a template has one root");
    }
    // World values depend on the chain of parents, so they are read while the old parent is still
    // linked.
    const Vector3 position = transform_->position();
    const Quaternion rotation = transform_->rotation();
    const Vector3 scale = transform_->lossyScale();
    // The returned pointer keeps the object alive while it is in neither list.
    auto self = detach();
    attachTo(parent, std::move(self));
    if (keepWorldPlacement) transform_->placeInWorld(position, rotation, scale);
}

SceneObject* SceneObject::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const SceneObject* at = this;
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        if (step.empty()) return nullptr;
        // The first child with a matching name is taken, without going back: if two children are
        // called "a" and only the second has a "b", "a/b" finds nothing.
        const auto match = std::find_if(at->children_.begin(), at->children_.end(),
                                        [step](const auto& child) { return child->name() == step; });
        if (match == at->children_.end()) return nullptr;
        at = match->get();
        if (slash == std::string_view::npos) return const_cast<SceneObject*>(at);
        // "a/b" becomes "b" for the next round. "a/" becomes empty, which the empty step test then
        // turns into null.
        path.remove_prefix(slash + 1);
    }
}

void SceneObject::setActive(bool active) {
    activeSelf_ = active;
    // Only this object's own flag changed, but the effective state of everything below may depend
    // on it.
    refreshActiveInHierarchy();
}

Component* SceneObject::addComponent(std::string_view typeName) {
    requireAlive("add a component to");
    auto component = ComponentTypes::create(typeName);
    Component* added = component.get();
    attachComponent(std::move(component));
    return added;
}

std::vector<Component*> SceneObject::components() const {
    std::vector<Component*> all;
    all.reserve(components_.size());
    for (const auto& component : components_) all.push_back(component.get());
    return all;
}

std::shared_ptr<SceneObject> SceneObject::copyOf(const SceneObject& source) {
    // The copy starts with a null engine_, like a template. The flag for surviving a scene load is
    // not carried over and starts out false.
    std::shared_ptr<SceneObject> copy(new SceneObject(source.name()));
    copy->activeSelf_ = source.activeSelf_;
    copy->layer_ = source.layer_;
    copy->static_ = source.static_;
    copy->transform_->localPosition_ = source.transform_->localPosition_;
    copy->transform_->localRotation_ = source.transform_->localRotation_;
    copy->transform_->localScale_ = source.transform_->localScale_;
    for (const auto& component : source.components_) {
        auto twin = component->clone();
        // Catches a component class that inherits clone() without overriding it: a class derived
        // from Renderer would otherwise be copied as a plain Renderer and lose its own part.
        if (!twin || typeid(*twin) != typeid(*component))
            throw std::logic_error(component->typeName() + "::clone() must return a new " + component->typeName());
        twin->owner_ = copy.get();
        twin->objectActive_ = copy->activeInHierarchy_;
        copy->components_.push_back(std::move(twin));
    }
    for (const auto& child : source.children_) {
        // Each child is copied with its whole subtree before it is attached, and going in list
        // order keeps the order of siblings.
        auto twin = copyOf(*child);
        SceneObject* placed = twin.get();
        placed->attachTo(copy.get(), std::move(twin));
    }
    // Until now the copy counted as active by default. This pass applies the copied flag to the
    // components and the subtree.
    copy->refreshActiveInHierarchy();
    return copy;
}

void SceneObject::attachComponent(std::shared_ptr<Component> component) {
    component->owner_ = this;
    component->objectActive_ = activeInHierarchy_;
    // Activity is settled before the engine adopts the component.
    component->refreshRunnable();
    Component& added = *component;
    // Listed before adoption, so the component is already attached if adopt() throws.
    components_.push_back(std::move(component));
    if (engine_) engine_->adopt(added);
}

std::shared_ptr<Component> SceneObject::detachComponent(Component& component) {
    const auto found = std::find_if(components_.begin(), components_.end(),
                                    [&component](const auto& held) { return held.get() == &component; });
    if (found == components_.end()) return nullptr;
    // Moved out before the erase, so the caller receives ownership; the remaining components keep
    // their order.
    auto held = std::move(*found);
    components_.erase(found);
    return held;
}

std::shared_ptr<SceneObject> SceneObject::detach() {
    auto self = std::static_pointer_cast<SceneObject>(shared_from_this());
    // Three cases: a child sits in its parent's list, a scene root in the engine's roots, and a
    // template root in no list.
    auto* siblings = parent_ ? &parent_->children_ : engine_ ? &engine_->roots_ : nullptr;
    if (siblings) {
        // From the back: teardown and pools take the newest objects first.
        const auto found = std::find(siblings->rbegin(), siblings->rend(), self);
        // A reverse iterator's base() lies one past its element. With A, B, C and found at B,
        // found.base() is C, while std::next(found).base() is B, the one to erase.
        if (found != siblings->rend()) siblings->erase(std::next(found).base());
    }
    parent_ = nullptr;
    return self;
}

void SceneObject::attachTo(SceneObject* parent, std::shared_ptr<SceneObject> self) {
    parent_ = parent;
    (parent ? parent->children_ : engine_->roots_).push_back(std::move(self));
    // Runs after linking because the new parent may be inactive.
    refreshActiveInHierarchy();
}

bool SceneObject::isInside(const SceneObject& ancestor) const noexcept {
    // The walk starts at the parent, so an object is not inside itself; setParent() tests that
    // case separately.
    for (const SceneObject* above = parent_; above; above = above->parent_)
        if (above == &ancestor) return true;
    return false;
}

void SceneObject::refreshActiveInHierarchy() noexcept {
    // Trusts the parent's cached flag, so a parent must be updated before its children. If a
    // parent is switched off, a child with its own flag set becomes inactive here, and becomes
    // active again when the parent does.
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (const auto& component : components_) {
        component->objectActive_ = activeInHierarchy_;
        component->refreshRunnable();
    }
    // Comes last, as the children read the flag computed above.
    for (const auto& child : children_) child->refreshActiveInHierarchy();
}

void SceneObject::requireAlive(std::string_view action) const {
    // dying_ also turns away objects whose destruction has begun but which do not yet report
    // destroyed().
    if (destroyed() || dying_)
        throw std::logic_error("cannot " + std::string(action) + " the scene object \"" + name() +
                               "\": it is destroyed");
}

}  // namespace engine
