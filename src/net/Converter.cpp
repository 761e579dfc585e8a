// Converter — byte-order conversion of single numbers.
#include "net/Converter.h"

#include <bit>

#include "base/BigEndian.h"

namespace KSFramework {

namespace {

// Converts single numbers by reversing their bytes when the host's order differs from the
// requested one. The order is known at compile time, so on any one host one of the two families
// returns its argument unchanged.
constexpr bool kLittleEndianHost = std::endian::native == std::endian::little;

}  // namespace

// On a little-endian host 0x01020304 becomes 0x04030201; a second call restores it, so the same
// function serves both directions.
std::int32_t Converter::GetBigEndian(std::int32_t value) { return kLittleEndianHost ? base::byteSwapped(value) : value; }
std::uint16_t Converter::GetBigEndian(std::uint16_t value) { return kLittleEndianHost ? base::byteSwapped(value) : value; }
std::uint32_t Converter::GetBigEndian(std::uint32_t value) { return kLittleEndianHost ? base::byteSwapped(value) : value; }
std::int64_t Converter::GetBigEndian(std::int64_t value) { return kLittleEndianHost ? base::byteSwapped(value) : value; }
// The result only carries bytes and is no longer a meaningful number: 1.0 turns into a tiny value
// near zero.
double Converter::GetBigEndian(double value) { return kLittleEndianHost ? base::byteSwapped(value) : value; }
float Converter::GetBigEndian(float value) { return kLittleEndianHost ? base::byteSwapped(value) : value; }

std::int32_t Converter::GetLittleEndian(std::int32_t value) { return kLittleEndianHost ? value : base::byteSwapped(value); }
std::uint32_t Converter::GetLittleEndian(std::uint32_t value) { return kLittleEndianHost ? value : base::byteSwapped(value); }
std::uint16_t Converter::GetLittleEndian(std::uint16_t value) { return kLittleEndianHost ? value : base::byteSwapped(value); }
double Converter::GetLittleEndian(double value) { return kLittleEndianHost ? value : base::byteSwapped(value); }

}  // namespace KSFramework
