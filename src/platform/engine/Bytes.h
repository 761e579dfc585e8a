// Bytes — the byte-array type of the engine and the host; crosses into Lua
// as a Lua string.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

}  // namespace engine
