// LittleEndianWriter — builds a little-endian block: the counterpart of
// LittleEndianReader, field for field.
#pragma once

#include "base/Bytes.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

namespace engine {

// Fields are appended to one growing buffer in call order, with no tags or padding, so a reader
// must ask for the same types in the same order. Numbers pass through put, which fixes their byte
// order; take hands the finished buffer over.
class LittleEndianWriter {
public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u32(std::uint32_t value) { put(value); }
    void i32(std::int32_t value) { put(value); }
    void u64(std::uint64_t value) { put(value); }
    void f32(float value) { put(value); }
    void f64(double value) { put(value); }
    // A u32 byte count, then the bytes; throws std::length_error past 4 GiB.
    void string(std::string_view text);
    void sizedBytes(std::span<const std::uint8_t> block);
    // Writes no length, so the reading side must know the count by other means.
    void bytes(std::span<const std::uint8_t> block) { bytes_.insert(bytes_.end(), block.begin(), block.end()); }

    std::size_t size() const noexcept { return bytes_.size(); }
    const base::Bytes& data() const noexcept { return bytes_; }
    // Moves the buffer out, so call it last.
    base::Bytes take() noexcept { return std::move(bytes_); }

private:
    template <class T>
    void put(T value);

    base::Bytes bytes_;
};

template <class T>
void LittleEndianWriter::put(T value) {
    std::uint8_t encoded[sizeof(T)];
    std::memcpy(encoded, &value, sizeof(T));
    // A big-endian machine holds 258 as 00 00 01 02; swapping the ends inwards gives 02 01 00 00,
    // the stored order.
    if constexpr (std::endian::native == std::endian::big)
        for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(encoded[i], encoded[sizeof(T) - 1 - i]);
    const std::size_t at = bytes_.size();
    bytes_.resize(at + sizeof(T));
    std::memcpy(bytes_.data() + at, encoded, sizeof(T));
}

}  // namespace engine
