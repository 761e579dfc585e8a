// EventDispatcher — an object's event listeners by type, each made on first
// use.  Every UI object is one; Object::dispatchEvent and bubbleEvent send
// events through them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/EventListener.h"

namespace ui {

class EventDispatcher {
public:
    virtual ~EventDispatcher() = default;

    std::shared_ptr<EventListener> listener(const std::string& type);
    bool hasEventListeners(std::string_view type) const;
    void removeEventListeners() { listeners_.clear(); }
    // Calls this dispatcher's listeners of the context's type, if any.
    void deliver(EventContext& context);

private:
    std::map<std::string, std::shared_ptr<EventListener>, std::less<>> listeners_;
};

}  // namespace ui
