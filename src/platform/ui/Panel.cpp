// Panel — the UI object's life with its scene object.
#include "platform/ui/Panel.h"

#include <stdexcept>

#include "platform/ui/Package.h"
#include "platform/ui/Stage.h"

namespace ui {

// Ties one UI object to the life of a scene object: start makes it through createUI, and onDestroy
// disposes it. A clone takes the two names but not ui_, so it makes its own object.
std::shared_ptr<engine::Component> Panel::clone() const {
    auto copy = std::make_shared<Panel>();
    copy->packageName = packageName;
    copy->componentName = componentName;
    return copy;
}

void Panel::createUI() {
    if (ui_) return;
    auto made = std::dynamic_pointer_cast<ui::Component>(Package::createObject(packageName, componentName));
    // Thrown before ui_ is set, so a failed call can be repeated.
    if (!made)
        throw std::invalid_argument("panel: \"" + componentName + "\" of package \"" + packageName + "\" is no component");
    ui_ = made;
    Stage::instance().root().addChild(made);
}

void Panel::start() {
    if (!packageName.empty() && !componentName.empty()) createUI();
}

void Panel::onDestroy() {
    if (ui::Component* made = ui_.get()) made->dispose();
}

}  // namespace ui
