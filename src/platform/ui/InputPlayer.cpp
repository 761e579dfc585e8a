// InputPlayer — the frame step.
#include "ui/InputPlayer.h"

#include <stdexcept>

#include "engine/Console.h"
#include "engine/Engine.h"
#include "ui/Input.h"

namespace ui {

void InputPlayer::update() {
    const std::uint64_t frame = engine().frameCount();
    for (const InputStep& step : script_.steps()) {
        if (step.frame != frame) continue;
        try {
            if (step.action == InputStep::Action::Click) Input::click(step.path);
            else Input::type(step.path, step.text);
            engine::Console::log("input line " + std::to_string(step.line) + ": " +
                                 (step.action == InputStep::Action::Click ? "clicked " : "typed into ") + step.path);
        } catch (const std::invalid_argument& error) {
            ++failures_;
            engine::Console::error("input line " + std::to_string(step.line) + ": " + error.what());
        }
    }
}

}  // namespace ui
