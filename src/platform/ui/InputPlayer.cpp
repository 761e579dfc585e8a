// InputPlayer — the frame step.
#include "platform/ui/InputPlayer.h"

#include <sstream>
#include <stdexcept>

#include "base/Console.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"

namespace ui {
namespace {

using Action = InputStep::Action;

// A number as the input file writes it: "375", "12.5".
std::string numberText(double value) {
    // Plays the steps of an input script against the engine's frame count and clock. Each update
    // runs the steps numbered for the current frame and moves next_ along the file order, letting
    // unnumbered steps run once they are ready. Input reports trouble as std::invalid_argument,
    // which becomes a console error and a count here, so later steps still run.
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string lineText(const InputStep& step) { return "input line " + std::to_string(step.line) + ": "; }

// Delivers the step; says what it did.
std::string deliver(const InputStep& step) {
    switch (step.action) {
    case Action::Click: Input::click(step.path); return "clicked " + step.path;
    case Action::Type: Input::type(step.path, step.text); return "typed into " + step.path;
    case Action::Press: Input::press(step.path); return "pressed " + step.path;
    case Action::Release: Input::release(step.path); return "released " + step.path;
    case Action::Drag: Input::drag(step.path, step.a, step.b); return "dragged " + step.path;
    case Action::Pinch: Input::pinch(step.path, step.a); return "pinched " + step.path;
    case Action::Tap: Input::tap(step.a, step.b); return "tapped " + numberText(step.a) + ", " + numberText(step.b);
    case Action::Focus: Input::focus(step.on); return step.on ? "focus gained" : "focus lost";
    case Action::Pause: Input::pause(step.on); return step.on ? "paused" : "resumed";
    case Action::Key: Input::key(step.text); return "pressed key " + step.text;
    case Action::Wait: return "waited " + numberText(step.a) + " s";
    case Action::WaitFor: Input::shown(step.path); return "waited for " + step.path;
    }
    return {};
}

// Why the step's target takes no input yet (a wait's: is not shown), or
// nothing when it is ready.
std::optional<std::string> notReady(const InputStep& step) {
    // Steps without a path, such as a tap or a key, have no target to wait for and are ready at
    // once.
    if (step.path.empty()) return std::nullopt;
    try {
        if (step.action == Action::WaitFor) Input::shown(step.path);
        else Input::reachable(step.path);
        return std::nullopt;
    } catch (const std::invalid_argument& error) {
        // The message is kept as the reason to print should the step time out.
        return error.what();
    }
}

}  // namespace

void InputPlayer::fail(const InputStep& step, const std::string& what) {
    ++failures_;
    base::Console::error(lineText(step) + what);
}

void InputPlayer::run(const InputStep& step) {
    try {
        // The step is delivered while the message is being put together, so the line is logged
        // only when delivery succeeded.
        base::Console::log(lineText(step) + deliver(step));
    } catch (const std::invalid_argument& error) {
        fail(step, error.what());
    }
}

bool InputPlayer::tryNext(const InputStep& step, double now) {
    // The clock starts when the step is first tried, not when the script starts: a wait of 2 first
    // tried at 5 s is done at 7 s.
    if (!waitingFrom_) waitingFrom_ = now;
    const double waited = now - *waitingFrom_;
    if (step.action == Action::Wait) {
        if (waited < step.a) return false;
    } else if (const std::optional<std::string> missing = notReady(step)) {
        if (waited < timeout_) return false;
        fail(step, "waited " + numberText(timeout_) + " s (--input-timeout): " + *missing);
        // A step that timed out counts as done; returning false would hold up the steps behind it
        // for good.
        return true;
    }
    run(step);
    return true;
}

void InputPlayer::update() {
    const std::uint64_t frame = engine().frameCount();
    // Game time that the time scale does not slow: a game paused by its
    // scripts still times the waits out.
    const double now = engine().unscaledTime();
    const std::vector<InputStep>& steps = script_.steps();
    // Starts from the first step every time, because a numbered step runs in its frame even while
    // an earlier unnumbered one is still waiting.
    for (std::size_t at = 0; at < steps.size(); ++at) {
        const InputStep& step = steps[at];
        if (step.frame == frame) run(step);
        if (at != next_) continue;
        // A numbered step was already run above in its own frame, so here it only holds the line:
        // after one for frame 30, unnumbered steps wait until frame 30.
        const bool done = step.frame != 0 ? frame >= step.frame : tryNext(step, now);
        if (!done) continue;
        ++next_;
        // The next step times its own wait. The loop goes on, so several ready steps can run in
        // one update.
        waitingFrom_.reset();
    }
}

void InputPlayer::endRun() {
    const std::vector<InputStep>& steps = script_.steps();
    for (std::size_t at = next_; at < steps.size(); ++at)
        if (steps[at].frame == 0) {
            // Only the first is reported, as the unnumbered steps after it were waiting behind it.
            fail(steps[at], "the run ended before this step ran");
            return;
        }
}

}  // namespace ui
