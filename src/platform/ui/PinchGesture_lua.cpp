// PinchGesture_lua — UI.PinchGesture(host); its events onBegin, onAction
// and onEnd come through UI.EventDispatcher.
#include "platform/ui/PinchGesture.h"

#include "platform/lua/Class.h"
#include "platform/ui/EventContext.h"
#include "platform/ui/Glue.h"
#include "platform/ui/Object.h"

namespace ui {
namespace {

// Exposes PinchGesture to scripts as an object made from a host. The host's listeners hold the
// gesture only weakly, so the owned handle returned here is what keeps it working. Scripts read
// scale and delta while handling an action and subscribe through the three event properties.
lua::Owned<PinchGesture> make(Object& host) { return {PinchGesture::attach(host)}; }
Object* hostOf(const PinchGesture& gesture) { return gesture.host(); }
float scaleOf(const PinchGesture& gesture) { return gesture.scale(); }
float deltaOf(const PinchGesture& gesture) { return gesture.delta(); }
// The names here and in the next two must match the strings PinchGesture passes to fire, or the
// listeners never run.
std::shared_ptr<EventListener> onBegin(PinchGesture& gesture) { return gesture.listener("onBegin"); }
std::shared_ptr<EventListener> onAction(PinchGesture& gesture) { return gesture.listener("onAction"); }
std::shared_ptr<EventListener> onEnd(PinchGesture& gesture) { return gesture.listener("onEnd"); }

}  // namespace

void registerPinchGestureGlue(lua::Env& env) {
    lua::Class<PinchGesture>(env, "UI.PinchGesture")
        .base<EventDispatcher>()
        .constructor(&make)
        .property("host", &hostOf)
        .property("scale", &scaleOf)
        .property("delta", &deltaOf)
        .property("onBegin", &onBegin)
        .property("onAction", &onAction)
        .property("onEnd", &onEnd)
        .method("Dispose", &PinchGesture::dispose);
}

}  // namespace ui
