// InputPlayer — the frame step.
#include "platform/ui/InputPlayer.h"

#include <stdexcept>

#include "base/Console.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"

namespace ui {

void InputPlayer::update() {
    const std::uint64_t frame = engine().frameCount();
    for (const InputStep& step : script_.steps()) {
        if (step.frame != frame) continue;
        try {
            if (step.action == InputStep::Action::Click) Input::click(step.path);
            else Input::type(step.path, step.text);
            base::Console::log("input line " + std::to_string(step.line) + ": " +
                                 (step.action == InputStep::Action::Click ? "clicked " : "typed into ") + step.path);
        } catch (const std::invalid_argument& error) {
            ++failures_;
            base::Console::error("input line " + std::to_string(step.line) + ": " + error.what());
        }
    }
}

}  // namespace ui
