// Object_lua — UI.Object: placement, text, click event, disposal.
#include "platform/ui/Object.h"

#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"
#include "platform/ui/Component.h"
#include "platform/ui/DisplayObject.h"
#include "platform/ui/EventContext.h"
#include "platform/ui/Relations.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

std::string nameOf(const Object& object) { return object.name(); }
void setNameOf(Object& object, std::string name) { object.setName(std::move(name)); }
std::string textOf(const Object& object) { return object.text(); }
void setTextOf(Object& object, std::string text) { object.setText(text); }
std::string kindOf(const Object& object) { return object.kind(); }
Component* parentOf(const Object& object) { return object.parent(); }
// By pointer: a disposed object is one the binding no longer hands over.
bool disposedOf(const Object* object) { return !object || object->isDisposed(); }
void addClick(Object& object, std::function<void()> listener) { object.addClickListener(std::move(listener)); }
std::shared_ptr<EventContext> dispatch(Object& object, const std::string& type) { return object.dispatchEvent(type); }
std::shared_ptr<EventContext> dispatchData(Object& object, const std::string& type, lua::Value data) {
    return object.dispatchEvent(type, std::move(data));
}
std::shared_ptr<EventContext> bubble(Object& object, const std::string& type) { return object.bubbleEvent(type); }
std::shared_ptr<EventContext> bubbleData(Object& object, const std::string& type, lua::Value data) {
    return object.bubbleEvent(type, std::move(data));
}
std::shared_ptr<EventListener> onClick(Object& object) { return object.listener(events::Click); }
std::shared_ptr<EventListener> onTouchBegin(Object& object) { return object.listener(events::TouchBegin); }
std::shared_ptr<EventListener> onTouchMove(Object& object) { return object.listener(events::TouchMove); }
std::shared_ptr<EventListener> onTouchEnd(Object& object) { return object.listener(events::TouchEnd); }
std::shared_ptr<DisplayObject> displayObjectOf(Object& object) { return object.displayObject(); }
std::shared_ptr<Relations> relationsOf(Object& object) {
    return object.relations().shared_from_this();
}
void addRelation(Object& object, Object& target, RelationType type) { object.relations().add(target, type); }
void removeRelation(Object& object, Object& target, RelationType type) { object.relations().remove(target, type); }

}  // namespace

// UI.Object names EventDispatcher as its base, so that class has to be known to the same Lua
// environment.
void registerObjectGlue(lua::Env& env) {
    lua::Enum<HitTestMode>(env, "UI.HitTestMode")
        .value("Bounds", HitTestMode::Bounds)
        .value("Shape", HitTestMode::Shape)
        .value("None", HitTestMode::None);
    // Placement and visibility are bound as plain fields, so a script write lands in the member
    // with no setter in between. DispatchEvent and BubbleEvent are each registered twice, for the
    // calls with and without data. Click and Dispose are pointers to virtual members, so a script
    // call on a derived kind runs that kind's override.
    lua::Class<Object>(env, "UI.Object")
        .base<EventDispatcher>()
        .property("name", &nameOf, &setNameOf)
        .property("text", &textOf, &setTextOf)
        .property("kind", &kindOf)
        .property("parent", &parentOf)
        .property("isDisposed", &disposedOf)
        .field("x", &Object::x)
        .field("y", &Object::y)
        .field("width", &Object::width)
        .field("height", &Object::height)
        .field("scaleX", &Object::scaleX)
        .field("scaleY", &Object::scaleY)
        .field("alpha", &Object::alpha)
        .field("visible", &Object::visible)
        .field("touchable", &Object::touchable)
        .field("id", &Object::id)
        .field("hitTestMode", &Object::hitTestMode)
        .property("onClick", &onClick)
        .property("onTouchBegin", &onTouchBegin)
        .property("onTouchMove", &onTouchMove)
        .property("onTouchEnd", &onTouchEnd)
        .property("displayObject", &displayObjectOf)
        .property("relations", &relationsOf)
        .method("AddRelation", &addRelation)
        .method("RemoveRelation", &removeRelation)
        .method("DispatchEvent", &dispatch)
        .method("DispatchEvent", &dispatchData)
        .method("BubbleEvent", &bubble)
        .method("BubbleEvent", &bubbleData)
        .method("SetXY", &Object::setXY)
        .method("SetSize", &Object::setSize)
        .method("AddClick", &addClick)
        .method("ClearClick", &Object::clearClickListeners)
        .method("Click", &Object::click)
        .method("RemoveFromParent", &Object::removeFromParent)
        .method("Dispose", &Object::dispose);
}

}  // namespace ui
