// EventDispatcher_lua — UI.EventDispatcher, the base of UI.Object and of the
// gestures: a script's listeners by event type.
#include "platform/ui/EventDispatcher.h"

#include "platform/lua/Class.h"
#include "platform/ui/EventContext.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

// Lets scripts add, remove and query listeners by event type. Adding and removing go through the
// dispatcher's listener for the type, while the query leaves the map untouched. GetEventListener
// hands out that same shared listener, so changes made through it and through the dispatcher meet
// in one list.
void addListener(EventDispatcher& dispatcher, const std::string& type, lua::Function function) {
    // The function goes in twice: captured, to be invoked with the context, and as the key that a
    // later removal matches.
    dispatcher.listener(type)->add([function](EventContext& context) { lua::invoke(function, &context); }, function);
}
void removeListener(EventDispatcher& dispatcher, const std::string& type, lua::Function function) {
    // Removing from a type not used before creates its empty listener.
    dispatcher.listener(type)->remove(function);
}
std::shared_ptr<EventListener> listenerOf(EventDispatcher& dispatcher, const std::string& type) {
    return dispatcher.listener(type);
}
bool hasListeners(const EventDispatcher& dispatcher, const std::string& type) {
    return dispatcher.hasEventListeners(type);
}

}  // namespace

void registerEventDispatcherGlue(lua::Env& env) {
    lua::Class<EventDispatcher>(env, "UI.EventDispatcher")
        .method("AddEventListener", &addListener)
        .method("RemoveEventListener", &removeListener)
        .method("RemoveEventListeners", &EventDispatcher::removeEventListeners)
        .method("GetEventListener", &listenerOf)
        .method("HasEventListeners", &hasListeners);
}

}  // namespace ui
