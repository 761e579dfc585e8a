// EventContext — one event on its way: its type, the object whose listeners
// run now (sender) and the one it started at (initiator), the data it
// carries and the touch behind it.  A listener may stop it going to the
// parents (stopPropagation) or ask that the default action is skipped
// (preventDefault).
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/lua/Value.h"
#include "platform/ui/InputEvent.h"

namespace ui {

class Object;

class EventContext : public std::enable_shared_from_this<EventContext> {
public:
    std::string type;
    engine::Ref<Object> sender;
    engine::Ref<Object> initiator;
    lua::Value data;
    std::shared_ptr<InputEvent> inputEvent;  // touch events only

    void stopPropagation() noexcept { propagationStopped_ = true; }
    bool isPropagationStopped() const noexcept { return propagationStopped_; }
    void preventDefault() noexcept { defaultPrevented_ = true; }
    bool isDefaultPrevented() const noexcept { return defaultPrevented_; }

private:
    bool propagationStopped_ = false;
    bool defaultPrevented_ = false;
};

}  // namespace ui
