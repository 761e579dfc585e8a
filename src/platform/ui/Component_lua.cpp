// Component_lua — UI.Component, UI.Controller and UI.Transition.
#include "platform/ui/Component.h"

#include "platform/lua/Class.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Glue.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/Transition.h"

namespace ui {
namespace {

// Script-side adapters for components, controllers and transitions, followed by their
// registration. Most of the free functions only reshape a call: an int index becomes a size_t, a
// reference becomes the shared_ptr that adding a child needs, a returned reference becomes a
// pointer. The checks and the state stay in the bound classes, so a script call ends in the same
// code as a C++ call. registerComponentGlue ties these functions to the names scripts use.
int childCount(const Component& component) { return static_cast<int>(component.numChildren()); }
Object* childAt(const Component& component, int index) {
    // Cast to std::size_t, -1 would become a huge index, so negatives are refused here with a
    // message of their own. An index past the last child throws in getChildAt.
    if (index < 0) throw std::out_of_range("a negative child index");
    return component.getChildAt(static_cast<std::size_t>(index));
}
Object* childNamed(const Component& component, const std::string& name) { return component.getChild(name); }
Object* findPath(const Component& component, const std::string& path) { return component.findPath(path); }
void addChild(Component& component, Object& child) {
    // The component keeps a shared_ptr, so the child has to be handed over with the ownership it
    // already has. A new shared_ptr built from &child would count separately and delete the child
    // twice.
    component.addChild(std::static_pointer_cast<Object>(child.shared_from_this()));
}
void addChildAt(Component& component, Object& child, int index) {
    // Unlike childAt, a negative index is no error here: -3 is taken as 0 and inserts in front of
    // the other children.
    component.addChildAt(std::static_pointer_cast<Object>(child.shared_from_this()),
                         static_cast<std::size_t>(index < 0 ? 0 : index));
}
void removeChild(Component& component, Object* child) { component.removeChild(child); }
Controller* controllerNamed(const Component& component, const std::string& name) {
    return component.getController(name);
}
Transition* transitionNamed(const Component& component, const std::string& name) {
    return component.getTransition(name);
}
lua::Table peerOf(const Component& component) { return component.luaPeer(); }
ScrollPane* scrollPaneOf(const Component& component) { return component.scrollPane(); }
// The component owns the pane, so scripts get a plain pointer to it.
ScrollPane* setScrollPane(Component& component, ScrollType type) { return &component.setScrollPane(type); }
std::shared_ptr<EventListener> onScroll(Component& component) { return component.listener(events::Scroll); }

std::string controllerName(const Controller& controller) { return controller.name(); }
std::vector<std::string> pagesOf(const Controller& controller) { return controller.pages(); }
// Gives -1 while no page is selected; selectedPage is then an empty string.
int selectedIndexOf(const Controller& controller) { return controller.selectedIndex(); }
std::string selectedPageOf(const Controller& controller) { return controller.selectedPage(); }
// The listener gets no arguments, so it reads selectedIndex or selectedPage itself. An empty
// function is dropped by addChangeListener.
void addControllerChange(Controller& controller, std::function<void()> listener) {
    controller.addChangeListener(std::move(listener));
}

std::string transitionName(const Transition& transition) { return transition.name(); }
void play(Transition& transition, std::function<void()> onComplete) { transition.play(std::move(onComplete)); }
bool playingOf(const Transition& transition) { return transition.playing(); }
float durationOf(const Transition& transition) { return transition.duration(); }

}  // namespace

void registerComponentGlue(lua::Env& env) {
    lua::Class<Component>(env, "UI.Component")
        .base<Object>()
        .constructor<>()
        .property("numChildren", &childCount)
        .property("peer", &peerOf)
        .property("scrollPane", &scrollPaneOf)
        .property("onScroll", &onScroll)
        .method("SetScrollPane", &setScrollPane)
        .method("GetChildAt", &childAt)
        .method("GetChild", &childNamed)
        .method("FindPath", &findPath)
        .method("AddChild", &addChild)
        .method("AddChildAt", &addChildAt)
        .method("RemoveChild", &removeChild)
        .method("RemoveChildren", &Component::removeChildren)
        .method("GetController", &controllerNamed)
        .method("GetTransition", &transitionNamed)
        .method("SetLuaPeer", &Component::SetLuaPeer);
    // Both selection setters are the Controller's own methods, so assigning selectedIndex = 5 to a
    // controller with two pages throws std::out_of_range, and a real change runs the listeners.
    lua::Class<Controller>(env, "UI.Controller")
        .property("name", &controllerName)
        .property("pages", &pagesOf)
        .property("selectedIndex", &selectedIndexOf, &Controller::setSelectedIndex)
        .property("selectedPage", &selectedPageOf, &Controller::setSelectedPage)
        .method("AddChanged", &addControllerChange);
    lua::Class<Transition>(env, "UI.Transition")
        .property("name", &transitionName)
        .property("playing", &playingOf)
        .property("duration", &durationOf)
        .method("Play", &play)
        .method("Stop", &Transition::stop);
}

}  // namespace ui
