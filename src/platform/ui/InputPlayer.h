// InputPlayer — the engine component that plays an input script: each
// frame it delivers the steps of that frame through Input.  A step that
// fails is written to the console as an error and counted; the run goes on.
#pragma once

#include <cstddef>

#include "platform/engine/Component.h"
#include "platform/ui/InputScript.h"

namespace ui {

class InputPlayer : public engine::Component {
public:
    explicit InputPlayer(InputScript script) : script_(std::move(script)) {}

    std::shared_ptr<engine::Component> clone() const override { return std::make_shared<InputPlayer>(*this); }
    std::size_t failures() const noexcept { return failures_; }

protected:
    void update() override;

private:
    InputScript script_;
    std::size_t failures_ = 0;
};

}  // namespace ui
