// DisplayObject_lua — UI.DisplayObject and UI.Container.
#include "platform/ui/DisplayObject.h"

#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"
#include "platform/ui/Object.h"

namespace ui {
namespace {

// Gives scripts the display tree and its point conversions, taking points as separate x and y
// numbers and returning converted ones as Vector2. Nodes outlive their objects: once released, a
// node has a null owner and parent, hits nothing and counts no children.
ui::Object* ownerOf(const DisplayObject& display) { return display.owner(); }
std::shared_ptr<DisplayObject> parentOf(const DisplayObject& display) { return display.parent(); }
engine::Vector2 localToGlobal(const DisplayObject& display, float x, float y) { return display.localToGlobal({x, y}); }
engine::Vector2 globalToLocal(const DisplayObject& display, float x, float y) { return display.globalToLocal({x, y}); }
bool hitTest(const DisplayObject& display, float x, float y) { return display.hitTest({x, y}); }
int childCount(const Container& container) { return static_cast<int>(container.numChildren()); }
std::shared_ptr<DisplayObject> childAt(const Container& container, int index) {
    // Checked before the cast, which would turn -1 into a huge index; one past the end is left to
    // Container::getChildAt.
    if (index < 0) throw std::out_of_range("a negative child index");
    return container.getChildAt(static_cast<std::size_t>(index));
}
ui::Object* hitTestAt(const Container& container, float x, float y) { return container.hitTestAt({x, y}); }

}  // namespace

void registerDisplayObjectGlue(lua::Env& env) {
    lua::Class<DisplayObject>(env, "UI.DisplayObject")
        .property("owner", &ownerOf)
        .property("parent", &parentOf)
        .method("LocalToGlobal", &localToGlobal)
        .method("GlobalToLocal", &globalToLocal)
        .method("HitTest", &hitTest);
    // Naming DisplayObject as the base lets the container list only what it adds: its children and
    // the search for the object under a point.
    lua::Class<Container>(env, "UI.Container")
        .base<DisplayObject>()
        .property("numChildren", &childCount)
        .method("GetChildAt", &childAt)
        .method("HitTestAt", &hitTestAt);
}

}  // namespace ui
