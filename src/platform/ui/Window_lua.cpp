// Window_lua — UI.Window.
#include "platform/ui/Window.h"

#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

// Publishes windows to scripts as a kind of component. The free functions serve as property
// getters and as the pane's setter, while the other entries bind Window's own methods directly.
// isShowing can only be read.
Component* contentPaneOf(const Window& window) { return window.contentPane(); }
// shared_from_this joins the pane's existing ownership; a new shared_ptr built from the raw
// pointer would delete it twice. A null pane clears the content.
void setContentPaneOf(Window& window, Component* pane) {
    window.setContentPane(pane ? std::static_pointer_cast<Component>(pane->shared_from_this()) : nullptr);
}
int sortingOrderOf(const Window& window) { return window.sortingOrder(); }
bool showingOf(const Window& window) { return window.isShowing(); }

}  // namespace

void registerWindowGlue(lua::Env& env) {
    lua::Class<Window>(env, "UI.Window")
        .base<Component>()
        .constructor<>()
        .property("contentPane", &contentPaneOf, &setContentPaneOf)
        .property("sortingOrder", &sortingOrderOf, &Window::setSortingOrder)
        .property("isShowing", &showingOf)
        .method("Show", &Window::Show)
        .method("Hide", &Window::Hide)
        .method("HideImmediately", &Window::HideImmediately)
        .method("MakeFullScreen", &Window::MakeFullScreen)
        .method("Dispose", &Window::Dispose);
}

}  // namespace ui
