// Probe — a test component that writes every engine call it receives into a
// shared journal as "<label>.<step>", and runs optional actions on them.
#pragma once

#include "platform/engine/Component.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine_test {

using Journal = std::vector<std::string>;

// Extra work a probe does on a step, after writing it down.
struct ProbeActions {
    using Action = std::function<void(class Probe&)>;
    Action awake = {};
    Action start = {};
    Action update = {};
    Action lateUpdate = {};
    Action fixedUpdate = {};
    Action destroy = {};
};

class Probe : public engine::Component {
public:
    using Actions = ProbeActions;
    using Action = ProbeActions::Action;

    Probe(Journal& journal, std::string label, Actions actions = {})
        : journal_(journal), label_(std::move(label)), actions_(std::move(actions)) {}

    const std::string& label() const { return label_; }

protected:
    void awake() override { note("awake", actions_.awake); }
    void start() override { note("start", actions_.start); }
    void update() override { note("update", actions_.update); }
    void lateUpdate() override { note("lateUpdate", actions_.lateUpdate); }
    void fixedUpdate() override { note("fixedUpdate", actions_.fixedUpdate); }
    void onApplicationFocus(bool focused) override { journal_.push_back(label_ + ".focus(" + (focused ? "true)" : "false)")); }
    void onApplicationPause(bool paused) override { journal_.push_back(label_ + ".pause(" + (paused ? "true)" : "false)")); }
    void onDestroy() override { note("onDestroy", actions_.destroy); }

private:
    void note(const char* step, const Action& action) {
        journal_.push_back(label_ + "." + step);
        if (action) action(*this);
    }

    Journal& journal_;
    std::string label_;
    Actions actions_;
};

}  // namespace engine_test
