// DisplayObject — stage coordinates through the parent chain, and hit tests.
#include "platform/ui/DisplayObject.h"

#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/ScrollPane.h"

namespace ui {
namespace {

// The offset the parent's scrolling gives its children.
engine::Vector2 scrollOf(const ui::Object& object) {
    // An object without a parent, or in a parent without a scroll pane, gets a zero offset.
    const Component* parent = object.parent();
    const ScrollPane* pane = parent ? parent->scrollPane() : nullptr;
    return pane ? engine::Vector2{pane->posX(), pane->posY()} : engine::Vector2{};
}

// Scales about the object's top left, then places it, then takes off the parent's scrolling. With
// x 10, scaleX 2 and a scroll of 4, local x 5 becomes 10 + 10 - 4 = 16.
engine::Vector2 toParent(const ui::Object& object, engine::Vector2 local) {
    return engine::Vector2{object.x + local.x * object.scaleX, object.y + local.y * object.scaleY} - scrollOf(object);
}

// Undoes toParent in the opposite order: 16 + 4 - 10 = 10, and 10 / 2 = 5. A zero scale has no
// inverse, so that coordinate becomes 0 instead of a division by zero.
engine::Vector2 fromParent(const ui::Object& object, engine::Vector2 point) {
    const engine::Vector2 at = point + scrollOf(object);
    return {object.scaleX != 0 ? (at.x - object.x) / object.scaleX : 0,
            object.scaleY != 0 ? (at.y - object.y) / object.scaleY : 0};
}

// Expects the point in the space of the object's parent and converts it itself, so each level of
// the recursion passes its own local point down.
const ui::Object* hitIn(const ui::Object& object, engine::Vector2 point) {
    // Hidden or untouchable objects take their whole subtree out of the search.
    if (!object.visible || !object.touchable || object.isDisposed()) return nullptr;
    const engine::Vector2 local = fromParent(object, point);
    if (const auto* component = dynamic_cast<const Component*>(&object)) {
        // Only a scroll pane clips. The right and bottom edges are outside: with width 100, x 99.5
        // counts and 100 does not.
        const bool clipped = component->scrollPane() &&
                             !(local.x >= 0 && local.y >= 0 && local.x < object.width && local.y < object.height);
        const auto& children = component->children();
        // Later children lie on top, so the search goes from last to first.
        for (auto child = children.rbegin(); child != children.rend() && !clipped; ++child)
            if (const ui::Object* hit = hitIn(**child, local)) return hit;
    }
    return object.hitTest(local.x, local.y) ? &object : nullptr;
}

}  // namespace

std::shared_ptr<DisplayObject> DisplayObject::parent() const {
    Component* parent = owner_ ? owner_->parent() : nullptr;
    return parent ? parent->displayObject() : nullptr;
}

engine::Vector2 DisplayObject::localToGlobal(engine::Vector2 local) const {
    // Climbs from the owner to the top, one parent space per step. After release() there is no
    // owner and the point comes back unchanged.
    for (const ui::Object* at = owner_; at; at = at->parent()) local = toParent(*at, local);
    return local;
}

engine::Vector2 DisplayObject::globalToLocal(engine::Vector2 global) const {
    // The way down must start at the outermost object, but parents can only be followed upwards,
    // so the chain is collected first and read backwards.
    std::vector<const ui::Object*> chain;
    for (const ui::Object* at = owner_; at; at = at->parent()) chain.push_back(at);
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) global = fromParent(**at, global);
    return global;
}

bool DisplayObject::hitTest(engine::Vector2 global) const {
    if (!owner_) return false;
    const engine::Vector2 local = globalToLocal(global);
    return owner_->hitTest(local.x, local.y);
}

void DisplayObject::release() noexcept {
    owner_ = nullptr;
    markDestroyed();
}

std::size_t Container::numChildren() const {
    const auto* component = dynamic_cast<const Component*>(owner());
    return component ? component->numChildren() : 0;
}

std::shared_ptr<DisplayObject> Container::getChildAt(std::size_t index) const {
    const auto* component = dynamic_cast<const Component*>(owner());
    if (!component) throw std::out_of_range("a disposed container has no children");
    return component->getChildAt(index)->displayObject();
}

ui::Object* Container::hitTestAt(engine::Vector2 global) const {
    const ui::Object* object = owner();
    if (!object) return nullptr;
    // Start from the owner's parent's space, so that its own placement counts.
    engine::Vector2 point = global;
    // hitIn applies the object's own placement. Converting to the object's own space here would
    // count that placement twice.
    if (Component* parent = object->parent()) point = parent->displayObject()->globalToLocal(global);
    return const_cast<ui::Object*>(hitIn(*object, point));
}

}  // namespace ui
