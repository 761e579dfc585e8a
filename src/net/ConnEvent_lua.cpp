// ConnEvent_lua — the connection events' script names.
#include "net/ConnEvent.h"

#include "platform/lua/Enum.h"

namespace KSFramework {

void RegisterConnEventGlue(lua::Env& env) {
    lua::Enum<ConnEvent>(env, "KSFramework.ConnEvent")
        .value("Connected", ConnEvent::Connected)
        .value("Disconnected", ConnEvent::Disconnected);
}

}  // namespace KSFramework
