// Panel_lua — UI.Panel: UI.Panel.AddTo(sceneObject, package, component)
// puts one on a scene object.
#include "platform/ui/Panel.h"

#include <stdexcept>

#include "platform/engine/SceneObject.h"
#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

// Lets scripts put a Panel on a scene object, name its component and ask for its UI object. addTo
// only stores the names; the object is made later, by start or CreateUI.
Panel* addTo(engine::SceneObject* object, const std::string& package, const std::string& component) {
    if (!object) throw std::invalid_argument("UI.Panel.AddTo: no scene object");
    Panel* panel = object->addComponent<Panel>();
    panel->packageName = package;
    panel->componentName = component;
    return panel;
}
ui::Component* uiOf(const Panel& panel) { return panel.ui(); }

}  // namespace

void registerPanelGlue(lua::Env& env) {
    // The names are writable, but once the UI object exists createUI returns early and new names
    // change nothing.
    lua::Class<Panel>(env, "UI.Panel")
        .staticMethod("AddTo", &addTo)
        .field("packageName", &Panel::packageName)
        .field("componentName", &Panel::componentName)
        .property("ui", &uiOf)
        .method("CreateUI", &Panel::createUI);
}

}  // namespace ui
