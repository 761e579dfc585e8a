// Object_lua — UI.Object: placement, text, click event, disposal.
#include "platform/ui/Object.h"

#include "platform/lua/Class.h"
#include "platform/ui/Component.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

std::string nameOf(const Object& object) { return object.name(); }
void setNameOf(Object& object, std::string name) { object.setName(std::move(name)); }
std::string textOf(const Object& object) { return object.text(); }
void setTextOf(Object& object, std::string text) { object.setText(text); }
std::string kindOf(const Object& object) { return object.kind(); }
Component* parentOf(const Object& object) { return object.parent(); }
bool disposedOf(const Object& object) { return object.isDisposed(); }
void addClick(Object& object, std::function<void()> listener) { object.addClickListener(std::move(listener)); }

}  // namespace

void registerObjectGlue(lua::Env& env) {
    lua::Class<Object>(env, "UI.Object")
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
        .method("SetXY", &Object::setXY)
        .method("SetSize", &Object::setSize)
        .method("AddClick", &addClick)
        .method("ClearClick", &Object::clearClickListeners)
        .method("Click", &Object::click)
        .method("RemoveFromParent", &Object::removeFromParent)
        .method("Dispose", &Object::dispose);
}

}  // namespace ui
