// ConnEvent — what happened to the game connection, as queued for Lua.
#pragma once

#include <cstdint>

namespace lua {
class Env;
}

namespace KSFramework {

enum class ConnEvent : std::int32_t { Connected = 0, Disconnected = 1 };

// Publishes the enumeration as KSFramework.ConnEvent.
void RegisterConnEventGlue(lua::Env& env);

}  // namespace KSFramework
