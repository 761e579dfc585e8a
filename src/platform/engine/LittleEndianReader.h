// LittleEndianReader — bounds-checked reader of the bundle format's
// little-endian numbers, strings and byte ranges over a borrowed block.  Every read checks the bytes that are
// left first and throws FormatError naming the field, so a reader never
// looks past its block whatever the data says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class LittleEndianReader {
public:
    explicit LittleEndianReader(std::span<const std::uint8_t> block) : block_(block) {}

    std::uint8_t u8(std::string_view field);
    std::uint32_t u32(std::string_view field);
    std::int32_t i32(std::string_view field);
    std::uint64_t u64(std::string_view field);
    float f32(std::string_view field);
    double f64(std::string_view field);
    // A u32 byte count, then that many bytes.
    std::string string(std::string_view field);
    // `count` bytes as a view into the block.
    std::span<const std::uint8_t> bytes(std::size_t count, std::string_view field);
    // A u32 byte count, then that many bytes, as a view.
    std::span<const std::uint8_t> sizedBytes(std::string_view field);
    // Everything not read yet, as a view; the reader is then at the end.
    std::span<const std::uint8_t> rest();

    std::size_t position() const noexcept { return position_; }
    std::size_t remaining() const noexcept { return block_.size() - position_; }
    bool atEnd() const noexcept { return position_ == block_.size(); }
    // Throws FormatError when bytes are left over: a block must be read whole.
    void expectEnd(std::string_view what) const;

private:
    std::span<const std::uint8_t> take(std::size_t count, std::string_view field);

    std::span<const std::uint8_t> block_;
    std::size_t position_ = 0;
};

}  // namespace engine
