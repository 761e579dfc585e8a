// InputPlayer — the frame step.
#include "platform/ui/InputPlayer.h"

#include <sstream>
#include <stdexcept>

#include "base/Console.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"

namespace ui {
namespace {

// A stage point as the input file writes it: "375, 1045", "12.5, 40".
std::string pointText(double x, double y) {
    std::ostringstream text;
    text << x << ", " << y;
    return text.str();
}

// Delivers the step; says what it did.
std::string deliver(const InputStep& step) {
    using Action = InputStep::Action;
    switch (step.action) {
    case Action::Click: Input::click(step.path); return "clicked " + step.path;
    case Action::Type: Input::type(step.path, step.text); return "typed into " + step.path;
    case Action::Press: Input::press(step.path); return "pressed " + step.path;
    case Action::Release: Input::release(step.path); return "released " + step.path;
    case Action::Drag: Input::drag(step.path, step.a, step.b); return "dragged " + step.path;
    case Action::Pinch: Input::pinch(step.path, step.a); return "pinched " + step.path;
    case Action::Tap: Input::tap(step.a, step.b); return "tapped " + pointText(step.a, step.b);
    case Action::Focus: Input::focus(step.on); return step.on ? "focus gained" : "focus lost";
    case Action::Pause: Input::pause(step.on); return step.on ? "paused" : "resumed";
    case Action::Key: Input::key(step.text); return "pressed key " + step.text;
    }
    return {};
}

}  // namespace

void InputPlayer::update() {
    const std::uint64_t frame = engine().frameCount();
    for (const InputStep& step : script_.steps()) {
        if (step.frame != frame) continue;
        try {
            base::Console::log("input line " + std::to_string(step.line) + ": " + deliver(step));
        } catch (const std::invalid_argument& error) {
            ++failures_;
            base::Console::error("input line " + std::to_string(step.line) + ": " + error.what());
        }
    }
}

}  // namespace ui
