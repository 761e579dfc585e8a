// LittleEndianWriter — the length-prefixed encodings.
#include "platform/engine/LittleEndianWriter.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Variable-length fields go out as a checked 32-bit size followed by their raw bytes.
std::uint32_t sizeField(std::size_t size) {
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a block of " + std::to_string(size) + " bytes does not fit a 32-bit length field");
    return static_cast<std::uint32_t>(size);
}

}  // namespace

void LittleEndianWriter::string(std::string_view text) {
    // The size is checked before anything is written, so a refused text leaves the block
    // unchanged. "abc" becomes 03 00 00 00 61 62 63.
    u32(sizeField(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void LittleEndianWriter::sizedBytes(std::span<const std::uint8_t> block) {
    u32(sizeField(block.size()));
    bytes(block);
}

}  // namespace engine
