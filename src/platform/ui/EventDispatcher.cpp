// EventDispatcher — listeners by type.
#include "platform/ui/EventDispatcher.h"

#include "platform/ui/EventContext.h"

namespace ui {

// Maps each event type to one shared listener, created the first time listener() asks for that
// type. Checking for listeners and delivering an event only look the type up, so neither adds an
// entry.
std::shared_ptr<EventListener> EventDispatcher::listener(const std::string& type) {
    std::shared_ptr<EventListener>& slot = listeners_[type];
    if (!slot) slot = std::make_shared<EventListener>(type);
    return slot;
}

bool EventDispatcher::hasEventListeners(std::string_view type) const {
    const auto found = listeners_.find(type);
    // An emptied listener stays in the map, so finding the type is not enough.
    return found != listeners_.end() && !found->second->isEmpty();
}

void EventDispatcher::deliver(EventContext& context) {
    const auto found = listeners_.find(context.type);
    if (found == listeners_.end()) return;
    const std::shared_ptr<EventListener> listener = found->second;  // a callback may remove it
    listener->call(context);
}

}  // namespace ui
