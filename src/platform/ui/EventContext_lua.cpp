// EventContext_lua — UI.EventContext and UI.InputEvent.
#include "platform/ui/EventContext.h"

#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"
#include "platform/ui/Object.h"

namespace ui {
namespace {

// Shows scripts an event and the touch behind it. The accessors only read, so a listener can
// influence the event's way through StopPropagation and PreventDefault alone, and what it set can
// be read back from the two flags by whoever handles the event next.
Object* senderOf(const EventContext& context) { return context.sender.get(); }
Object* initiatorOf(const EventContext& context) { return context.initiator.get(); }
lua::Value dataOf(const EventContext& context) { return context.data; }
std::shared_ptr<InputEvent> inputOf(const EventContext& context) { return context.inputEvent; }
bool stoppedOf(const EventContext& context) { return context.isPropagationStopped(); }
bool preventedOf(const EventContext& context) { return context.isDefaultPrevented(); }

}  // namespace

void registerEventContextGlue(lua::Env& env) {
    lua::Class<InputEvent>(env, "UI.InputEvent")
        .field("x", &InputEvent::x)
        .field("y", &InputEvent::y)
        .field("touchId", &InputEvent::touchId)
        .field("clickCount", &InputEvent::clickCount);
    // Both methods only ever set their flag to true, so a later listener cannot take back what an
    // earlier one asked for. The flags are separate: stopping the event leaves isDefaultPrevented
    // as it was.
    lua::Class<EventContext>(env, "UI.EventContext")
        .field("type", &EventContext::type)
        .property("sender", &senderOf)
        .property("initiator", &initiatorOf)
        .property("data", &dataOf)
        .property("inputEvent", &inputOf)
        .property("isPropagationStopped", &stoppedOf)
        .property("isDefaultPrevented", &preventedOf)
        .method("StopPropagation", &EventContext::stopPropagation)
        .method("PreventDefault", &EventContext::preventDefault);
}

}  // namespace ui
