// PushButton — a button of the engine's own interface: its click calls
// the actions bound to it, in the order they were bound.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class PushButton : public Component {
public:
    std::shared_ptr<Component> clone() const override { return std::make_shared<PushButton>(*this); }

    void addListener(std::function<void()> action) {
        if (action) actions_.push_back(std::move(action));
    }
    void click() const {
        const auto actions = actions_;
        for (const auto& action : actions) action();
    }

private:
    std::vector<std::function<void()>> actions_;
};

}  // namespace engine
