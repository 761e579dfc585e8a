// MemorySnapshot — what the leak checker saw at one moment: the Lua heap size
// and every live table reachable from the globals and the registry, by a
// stable identity, with its number of entries.
#pragma once

#include <cstdint>
#include <map>

namespace lua {

struct MemorySnapshot {
    // The Lua heap in KiB (Lua's own count), after a full collection.
    std::int32_t memory = 0;
    // Table identity -> entries.  Identities are handed out by the leak
    // checker in creation order of first sight and never reused, so a table
    // made after a snapshot is never mistaken for one collected before it.
    std::map<std::uint64_t, std::int32_t> tableSizes;

    std::int32_t potentialLeakCount() const noexcept { return static_cast<std::int32_t>(tableSizes.size()); }
};

}  // namespace lua
