// LongPressGesture_lua — UI.LongPressGesture(host); its events onBegin,
// onAction and onEnd come through UI.EventDispatcher.
#include "platform/ui/LongPressGesture.h"

#include "platform/lua/Class.h"
#include "platform/ui/EventContext.h"
#include "platform/ui/Glue.h"
#include "platform/ui/Object.h"

namespace ui {
namespace {

// Binds the gesture to scripts as UI.LongPressGesture. Constructing one attaches it to the given
// host, which throws if the host is disposed. The three event properties return listeners of the
// gesture itself, not of the host.
lua::Owned<LongPressGesture> make(Object& host) { return {LongPressGesture::attach(host)}; }
Object* hostOf(const LongPressGesture& gesture) { return gesture.host(); }
// The names here and below must match the types passed to fire, or the handlers are not reached.
std::shared_ptr<EventListener> onBegin(LongPressGesture& gesture) { return gesture.listener("onBegin"); }
std::shared_ptr<EventListener> onAction(LongPressGesture& gesture) { return gesture.listener("onAction"); }
std::shared_ptr<EventListener> onEnd(LongPressGesture& gesture) { return gesture.listener("onEnd"); }

}  // namespace

// The settings are plain fields read when needed: trigger as a touch begins, once and interval
// after the first onAction, holdRangeRadius at each move. A later change waits for the next such
// moment.
void registerLongPressGestureGlue(lua::Env& env) {
    lua::Class<LongPressGesture>(env, "UI.LongPressGesture")
        .base<EventDispatcher>()
        .constructor(&make)
        .field("trigger", &LongPressGesture::trigger)
        .field("interval", &LongPressGesture::interval)
        .field("once", &LongPressGesture::once)
        .field("holdRangeRadius", &LongPressGesture::holdRangeRadius)
        .property("host", &hostOf)
        .property("onBegin", &onBegin)
        .property("onAction", &onAction)
        .property("onEnd", &onEnd)
        .method("Dispose", &LongPressGesture::dispose);
}

}  // namespace ui
