// Bytes — the byte-array type of every layer; crosses into Lua
// as a Lua string.
#pragma once

#include <cstdint>
#include <vector>

namespace base {

using Bytes = std::vector<std::uint8_t>;

}  // namespace base
