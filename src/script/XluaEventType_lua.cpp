// XluaEventType_lua — the enumeration's script names.
#include "script/XluaEventType.h"

#include "platform/lua/Enum.h"

namespace KSFramework {

void RegisterXluaEventTypeGlue(lua::Env& env) {
    lua::Enum<XluaEventType>(env, "KSFramework.XluaEventType").value("LoginSuccess", XluaEventType::LoginSuccess);
}

}  // namespace KSFramework
