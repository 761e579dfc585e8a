// ConnEvent — what happened to the game connection, as queued for Lua.
#pragma once

#include <cstdint>

namespace KSFramework {

enum class ConnEvent : std::int32_t { Connected = 0, Disconnected = 1 };

}  // namespace KSFramework
