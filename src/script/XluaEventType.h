// XluaEventType — the named script events as an enumeration, for scripts.
// The host itself fires events by name (XLuaEvent) and does not use it.
#pragma once

#include <cstdint>

namespace lua {
class Env;
}

namespace KSFramework {

enum class XluaEventType : std::int32_t {
    LoginSuccess = 0,
};

// Publishes the enumeration as KSFramework.XluaEventType.
void RegisterXluaEventTypeGlue(lua::Env& env);

}  // namespace KSFramework
