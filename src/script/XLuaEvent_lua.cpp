// XLuaEvent_lua — the script events' script names.
#include "script/XLuaEvent.h"

#include "platform/lua/Class.h"

namespace KSFramework {

// Exposes registering, removing, clearing and firing of events to Lua, so scripts can fire the
// same named events as host code.
void XLuaEvent::RegisterGlue(lua::Env& env) {
    lua::Class<XLuaEvent>(env, "KSFramework.XLuaEvent")
        .staticMethod("AddEvent", &XLuaEvent::AddEvent)
        .staticMethod("DelEvent", &XLuaEvent::DelEvent)
        .staticMethod("Clear", &XLuaEvent::Clear)
        .staticMethod("CallEvent", &XLuaEvent::CallEvent);
}

}  // namespace KSFramework
