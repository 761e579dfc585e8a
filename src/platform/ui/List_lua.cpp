// List_lua — UI.List with its item renderer and item provider.
#include "platform/ui/List.h"

#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

// Binds List to scripts as UI.List, on top of the Component binding. Writing numItems runs
// setNumItems, which makes the items and calls the renderer. The provider, renderer, default item
// and gap are plain fields: writing them remakes nothing, so a script sets them before the count.
int numItemsOf(const List& list) { return list.numItems(); }
bool virtualOf(const List& list) { return list.isVirtual(); }

}  // namespace

void registerListGlue(lua::Env& env) {
    lua::Class<List>(env, "UI.List")
        .base<Component>()
        .constructor<>()
        .field("itemRenderer", &List::itemRenderer)
        .field("itemProvider", &List::itemProvider)
        .field("defaultItem", &List::defaultItem)
        .field("lineGap", &List::lineGap)
        .property("numItems", &numItemsOf, &List::setNumItems)
        .property("isVirtual", &virtualOf)
        .method("SetVirtual", &List::setVirtual)
        .method("ChildIndexToItemIndex", &List::childIndexToItemIndex)
        .method("ItemIndexToChildIndex", &List::itemIndexToChildIndex)
        .method("ScrollToView", &List::scrollToView);
}

}  // namespace ui
