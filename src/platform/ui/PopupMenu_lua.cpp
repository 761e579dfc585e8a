// PopupMenu_lua — UI.PopupMenu, which scripts construct.
#include "platform/ui/PopupMenu.h"

#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

// Lets scripts construct a popup menu, fill it and show it, with small wrappers for the read-only
// properties.
int countOf(const PopupMenu& menu) { return menu.itemCount(); }
bool showingOf(const PopupMenu& menu) { return menu.isShowing(); }
// The menu keeps ownership of the pane and disposes it in its destructor.
Component* paneOf(const PopupMenu& menu) { return &menu.contentPane(); }
void show(PopupMenu& menu) { menu.show(nullptr); }

}  // namespace

void registerPopupMenuGlue(lua::Env& env) {
    // Show is registered in two forms: without a target it passes null, which places the menu at
    // (0, 0).
    lua::Class<PopupMenu>(env, "UI.PopupMenu")
        .constructor<>()
        .method("AddItem", &PopupMenu::addItem)
        .method("RemoveItem", &PopupMenu::removeItem)
        .method("ClearItems", &PopupMenu::clearItems)
        .method("Show", &show)
        .method("Show", &PopupMenu::show)
        .method("ShowAt", &PopupMenu::showAt)
        .method("Hide", &PopupMenu::hide)
        .property("itemCount", &countOf)
        .property("isShowing", &showingOf)
        .property("contentPane", &paneOf);
}

}  // namespace ui
