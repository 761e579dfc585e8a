// InputPlayer — the engine component that plays an input script.  A step
// with a frame runs in that frame.  The others run in file order, each as
// soon as the step before it has run and its target takes input (a wait,
// once its time is up or its object is shown); one that waits longer than
// the timeout (game time) fails.  A step that fails is written to the
// console as an error and counted; the run goes on.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/InputScript.h"

namespace ui {

class InputPlayer : public engine::Component {
public:
    static constexpr double kDefaultTimeout = 10;

    explicit InputPlayer(InputScript script, double timeout = kDefaultTimeout)
        : script_(std::move(script)), timeout_(timeout) {}

    std::shared_ptr<engine::Component> clone() const override { return std::make_shared<InputPlayer>(*this); }
    std::size_t failures() const noexcept { return failures_; }
    // The run is over: a step still waiting for its turn is a failure.
    void endRun();

protected:
    void update() override;

private:
    // Runs the first step in line, which has no frame, or fails it when it
    // has waited too long; false while it waits.
    bool tryNext(const InputStep& step, double now);
    void run(const InputStep& step);
    void fail(const InputStep& step, const std::string& what);

    InputScript script_;
    double timeout_;
    std::size_t next_ = 0;              // the first step in file order not yet run
    std::optional<double> waitingFrom_;  // the game time step next_ began to wait
    std::size_t failures_ = 0;
};

}  // namespace ui
