// LittleEndianReader — the checked reads.
#include "platform/engine/LittleEndianReader.h"

#include "platform/engine/FormatError.h"

#include <bit>
#include <cstring>

namespace engine {
namespace {

// Each read gets its bytes from take, which checks the count against what is left and only then
// advances the position. Numbers are copied out of that view in the machine's byte order, whereas
// the byte-range reads return the view itself, valid only as long as the borrowed block. The
// template trusts its callers to pass at least sizeof(T) bytes.
template <class T>
T littleEndian(std::span<const std::uint8_t> bytes) {
    static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);
    T value{};
    if constexpr (std::endian::native == std::endian::little) {
        // Copying avoids a misaligned access, as a field may start at any offset.
        std::memcpy(&value, bytes.data(), sizeof(T));
    } else {
        std::uint8_t reversed[sizeof(T)];
        for (std::size_t i = 0; i < sizeof(T); ++i) reversed[i] = bytes[sizeof(T) - 1 - i];
        std::memcpy(&value, reversed, sizeof(T));
    }
    return value;
}

}  // namespace

std::span<const std::uint8_t> LittleEndianReader::take(std::size_t count, std::string_view field) {
    // Compared with remaining() because position_ + count could wrap around for a huge count and
    // pass the check.
    if (count > remaining())
        throw FormatError("truncated " + std::string(field) + ": needs " + std::to_string(count) + " bytes at offset " +
                          std::to_string(position_) + ", " + std::to_string(remaining()) + " left");
    const auto taken = block_.subspan(position_, count);
    position_ += count;
    return taken;
}

std::uint8_t LittleEndianReader::u8(std::string_view field) { return take(1, field)[0]; }
std::uint32_t LittleEndianReader::u32(std::string_view field) { return littleEndian<std::uint32_t>(take(4, field)); }
std::int32_t LittleEndianReader::i32(std::string_view field) { return littleEndian<std::int32_t>(take(4, field)); }
std::uint64_t LittleEndianReader::u64(std::string_view field) { return littleEndian<std::uint64_t>(take(8, field)); }
float LittleEndianReader::f32(std::string_view field) { return littleEndian<float>(take(4, field)); }
double LittleEndianReader::f64(std::string_view field) { return littleEndian<double>(take(8, field)); }

// The text is copied, so it outlives the block; its length comes from the prefix, and zero bytes
// inside are kept.
std::string LittleEndianReader::string(std::string_view field) {
    const auto text = sizedBytes(field);
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::span<const std::uint8_t> LittleEndianReader::bytes(std::size_t count, std::string_view field) {
    return take(count, field);
}

std::span<const std::uint8_t> LittleEndianReader::sizedBytes(std::string_view field) {
    // The prefix is consumed before the body is checked, so when the body is truncated the reader
    // stays just after the prefix.
    const std::uint32_t count = u32(field);
    return take(count, field);
}

// Cannot fail, since it asks for exactly what is left; at the end it gives an empty view.
std::span<const std::uint8_t> LittleEndianReader::rest() { return take(remaining(), "rest"); }

void LittleEndianReader::expectEnd(std::string_view what) const {
    if (!atEnd())
        throw FormatError(std::string(what) + " has " + std::to_string(remaining()) + " unread bytes at offset " +
                          std::to_string(position_));
}

}  // namespace engine
