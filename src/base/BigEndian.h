// BigEndian — numbers to and from network (big-endian) byte order, by bit
// pattern for floating point; for the wire formats of every layer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace base {

namespace detail {
template <std::size_t N> struct UnsignedOf;
template <> struct UnsignedOf<1> { using type = std::uint8_t; };
template <> struct UnsignedOf<2> { using type = std::uint16_t; };
template <> struct UnsignedOf<4> { using type = std::uint32_t; };
template <> struct UnsignedOf<8> { using type = std::uint64_t; };
template <class T> using UnsignedOf_t = typename UnsignedOf<sizeof(T)>::type;
}  // namespace detail

// The value with its bytes in reverse order.
template <class T>
    requires std::is_arithmetic_v<T>
T byteSwapped(T value) {
    using U = detail::UnsignedOf_t<T>;
    U v = std::bit_cast<U>(value);
    U r = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        r = static_cast<U>((r << 8) | (v & 0xFF));
        v = static_cast<U>(v >> 8);
    }
    return std::bit_cast<T>(r);
}

// Reads sizeof(T) bytes at `p`, most significant first.
template <class T>
    requires std::is_arithmetic_v<T>
T loadBigEndian(const std::uint8_t* p) {
    using U = detail::UnsignedOf_t<T>;
    U v = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) v = static_cast<U>((v << 8) | p[i]);
    return std::bit_cast<T>(v);
}

// Writes sizeof(T) bytes at `p`, most significant first.
template <class T>
    requires std::is_arithmetic_v<T>
void storeBigEndian(T value, std::uint8_t* p) {
    using U = detail::UnsignedOf_t<T>;
    const U v = std::bit_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(U); ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * (sizeof(U) - 1 - i)));
}

}  // namespace base
