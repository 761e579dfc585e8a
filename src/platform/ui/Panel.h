// Panel — a package component shown by a scene object: the engine
// component makes the UI object when asked (or when it starts), puts it on
// the stage's root, and disposes it when it is destroyed.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Component.h"

namespace ui {

class Panel : public engine::Component {
public:
    std::string packageName;
    std::string componentName;

    std::shared_ptr<engine::Component> clone() const override;

    // Makes the UI object once; throws std::invalid_argument when the
    // package has no such component.
    void createUI();
    ui::Component* ui() const noexcept { return ui_.get(); }

protected:
    void start() override;
    void onDestroy() override;

private:
    engine::Ref<ui::Component> ui_;
};

}  // namespace ui
