// EventListener_lua — UI.EventListener: a script's functions on one event,
// each called with the event's UI.EventContext.
#include "platform/ui/EventListener.h"

#include "platform/lua/Class.h"
#include "platform/ui/EventContext.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

// Wraps a script function as a native callback and exposes the listener's list to scripts. Add and
// Set pass the function both wrapped and as the key, because the wrapper itself cannot be
// compared; Remove then needs only the function.
EventListener::Callback calling(const lua::Function& function) {
    return [function](EventContext& context) { lua::invoke(function, &context); };
}
// Adding the same function twice leaves one entry, as the key replaces the earlier one.
void add(EventListener& listener, lua::Function function) { listener.add(calling(function), function); }
void remove(EventListener& listener, lua::Function function) { listener.remove(function); }
// Drops callbacks added by host code too.
void set(EventListener& listener, lua::Function function) { listener.set(calling(function), function); }
std::string typeOf(const EventListener& listener) { return listener.type(); }
bool emptyOf(const EventListener& listener) { return listener.isEmpty(); }

}  // namespace

void registerEventListenerGlue(lua::Env& env) {
    lua::Class<EventListener>(env, "UI.EventListener")
        .method("Add", &add)
        .method("Remove", &remove)
        .method("Set", &set)
        .method("Clear", &EventListener::clear)
        .property("type", &typeOf)
        .property("isEmpty", &emptyOf);
}

}  // namespace ui
