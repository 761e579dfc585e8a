// Converter — byte-order conversion of single numbers.
#include "net/Converter.h"

#include <bit>

namespace KSFramework {

namespace {

constexpr bool kLittleEndianHost = std::endian::native == std::endian::little;

template <class U>
U reversed(U v) {
    U r = 0;
    for (unsigned i = 0; i < sizeof(U); ++i) {
        r = static_cast<U>((r << 8) | (v & 0xFF));
        v = static_cast<U>(v >> 8);
    }
    return r;
}

}  // namespace

std::int32_t Converter::swapByteOrder(std::int32_t value) {
    return std::bit_cast<std::int32_t>(reversed(std::bit_cast<std::uint32_t>(value)));
}
std::int64_t Converter::swapByteOrder(std::int64_t value) {
    return std::bit_cast<std::int64_t>(reversed(std::bit_cast<std::uint64_t>(value)));
}
std::uint16_t Converter::swapByteOrder(std::uint16_t value) { return reversed(value); }
std::uint32_t Converter::swapByteOrder(std::uint32_t value) { return reversed(value); }
double Converter::swapByteOrder(double value) {
    return std::bit_cast<double>(reversed(std::bit_cast<std::uint64_t>(value)));
}
float Converter::swapByteOrder(float value) {
    return std::bit_cast<float>(reversed(std::bit_cast<std::uint32_t>(value)));
}

std::int32_t Converter::GetBigEndian(std::int32_t value) { return kLittleEndianHost ? swapByteOrder(value) : value; }
std::uint16_t Converter::GetBigEndian(std::uint16_t value) { return kLittleEndianHost ? swapByteOrder(value) : value; }
std::uint32_t Converter::GetBigEndian(std::uint32_t value) { return kLittleEndianHost ? swapByteOrder(value) : value; }
std::int64_t Converter::GetBigEndian(std::int64_t value) { return kLittleEndianHost ? swapByteOrder(value) : value; }
double Converter::GetBigEndian(double value) { return kLittleEndianHost ? swapByteOrder(value) : value; }
float Converter::GetBigEndian(float value) { return kLittleEndianHost ? swapByteOrder(value) : value; }

std::int32_t Converter::GetLittleEndian(std::int32_t value) { return kLittleEndianHost ? value : swapByteOrder(value); }
std::uint32_t Converter::GetLittleEndian(std::uint32_t value) { return kLittleEndianHost ? value : swapByteOrder(value); }
std::uint16_t Converter::GetLittleEndian(std::uint16_t value) { return kLittleEndianHost ? value : swapByteOrder(value); }
double Converter::GetLittleEndian(double value) { return kLittleEndianHost ? value : swapByteOrder(value); }

}  // namespace KSFramework
