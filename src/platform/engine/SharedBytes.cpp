// SharedBytes — copying into a new block.
#include "platform/engine/SharedBytes.h"

#include <cstring>

namespace engine {

SharedBytes SharedBytes::copyOf(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    // Not zero-filled first: every byte is written by the copy.
    std::shared_ptr<std::uint8_t[]> block = std::make_shared_for_overwrite<std::uint8_t[]>(bytes.size());
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return SharedBytes(std::move(block), bytes.size());
}

}  // namespace engine
