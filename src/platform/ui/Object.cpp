// Object — placement, click event and disposal.
#include "platform/ui/Object.h"

#include "platform/ui/Attributes.h"
#include "platform/ui/Component.h"

namespace ui {

void Object::addClickListener(Listener listener) {
    if (listener) clickListeners_.push_back(std::move(listener));
}

void Object::click() {
    // A listener may add or clear listeners, or dispose this object.
    const std::vector<Listener> listeners = clickListeners_;
    for (const Listener& listener : listeners) listener();
}

void Object::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Object::dispose() { disposeSelf(); }

void Object::disposeSelf() {
    if (destroyed()) return;
    // Leaving the parent may drop the last owner; stay alive until done.
    const std::shared_ptr<engine::Object> keep = weak_from_this().lock();
    removeFromParent();
    clickListeners_.clear();
    markDestroyed();
}

void Object::setup(const pugi::xml_node& element) {
    using namespace attributes;
    x = number(element, "x", x);
    y = number(element, "y", y);
    width = number(element, "width", width);
    height = number(element, "height", height);
    scaleX = number(element, "scaleX", scaleX);
    scaleY = number(element, "scaleY", scaleY);
    alpha = number(element, "alpha", alpha);
    visible = boolean(element, "visible", visible);
    touchable = boolean(element, "touchable", touchable);
    id = attributes::text(element, "id", name());
}

}  // namespace ui
