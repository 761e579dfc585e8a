// Object — placement, click event and disposal.
#include "platform/ui/Object.h"

#include "platform/ui/Attributes.h"
#include "platform/ui/Component.h"
#include "platform/ui/DisplayObject.h"
#include "platform/ui/EventContext.h"
#include "platform/ui/Relations.h"

namespace ui {

// An object starts with no parent, display object or relations; the last two are made on demand
// and cached. Events go through dispatchEvent, which builds one context and delivers it to this
// object, and bubbleEvent then hands that same context up the parent chain. disposeSelf undoes
// these ties and marks the object destroyed last, after which displayObject() returns null.
Object::Object() = default;
Object::~Object() = default;

void Object::addClickListener(Listener listener) {
    // An empty std::function would throw when called, so it is dropped here instead of at the
    // first click.
    if (listener) this->listener(events::Click)->add([listener](EventContext&) { listener(); });
}

// This empties the whole click list, including listeners added through listener(events::Click)
// directly.
void Object::clearClickListeners() { listener(events::Click)->clear(); }

void Object::click() { dispatchEvent(events::Click); }

std::shared_ptr<EventContext> Object::dispatchEvent(const std::string& type, lua::Value data,
                                                    std::shared_ptr<InputEvent> input) {
    auto context = std::make_shared<EventContext>();
    context->type = type;
    // bubbleEvent later changes sender at each parent, while initiator keeps naming the object
    // where the event began.
    context->sender = context->initiator = engine::Ref<Object>(this);
    context->data = std::move(data);
    context->inputEvent = std::move(input);
    // A listener may dispose this object: stay alive until done.
    const std::shared_ptr<engine::Object> keep = weak_from_this().lock();
    deliver(*context);
    return context;
}

std::shared_ptr<EventContext> Object::bubbleEvent(const std::string& type, lua::Value data,
                                                  std::shared_ptr<InputEvent> input) {
    std::shared_ptr<EventContext> context = dispatchEvent(type, std::move(data), std::move(input));
    // The stop flag is tested before each parent, so a listener on the starting object can already
    // keep the event from its parent.
    for (engine::Ref<Object> at(parent_); at && !context->isPropagationStopped();) {
        context->sender = at;
        const std::shared_ptr<engine::Object> keep = at->weak_from_this().lock();
        at->deliver(*context);
        at = engine::Ref<Object>(at->parent_);
    }
    return context;
}

std::shared_ptr<DisplayObject> Object::makeDisplayObject() { return std::make_shared<DisplayObject>(*this); }

std::shared_ptr<DisplayObject> Object::displayObject() {
    if (isDisposed()) return nullptr;
    // Creation waits until after construction, so the virtual makeDisplayObject reaches a derived
    // kind's override.
    if (!displayObject_) displayObject_ = makeDisplayObject();
    return displayObject_;
}

bool Object::hitTest(float localX, float localY) const {
    // The far edges are outside: with width 100, localX 0 hits and 100 misses, and a zero-sized
    // object is never hit. Shape is treated like Bounds here.
    return hitTestMode != HitTestMode::None && localX >= 0 && localY >= 0 && localX < width && localY < height;
}

Relations& Object::relations() {
    if (!relations_) {
        relations_ = std::make_shared<Relations>(*this);
        countRelationHolders(1);
    }
    return *relations_;
}

void Object::countRelationHolders(std::ptrdiff_t delta) noexcept {
    if (delta == 0) return;
    for (Object* at = this; at; at = at->parent_) at->relationHolders_ += static_cast<std::size_t>(delta);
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
    removeEventListeners();
    if (relations_) {
        relations_.reset();
        countRelationHolders(-1);
    }
    if (displayObject_) displayObject_->release();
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
    // The fallback is the name, not the current id, so the name has to be set before setup runs.
    id = attributes::text(element, "id", name());
}

}  // namespace ui
