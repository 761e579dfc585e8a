// ConverterTest — byte-order conversions of single numbers.
#include "net/Converter.h"

#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

namespace KSFramework {
namespace {

// Converts fixed numbers with GetBigEndian and GetLittleEndian and compares them with constants
// written out for both kinds of host. This flag picks the constant that fits the machine running
// the test.
constexpr bool kLittle = std::endian::native == std::endian::little;

TEST(Converter, BigEndianReversesOnALittleEndianHost) {
    EXPECT_EQ(Converter::GetBigEndian(std::int32_t{0x01020304}), kLittle ? 0x04030201 : 0x01020304);
    EXPECT_EQ(Converter::GetBigEndian(std::uint16_t{0x1234}), kLittle ? 0x3412 : 0x1234);
    EXPECT_EQ(Converter::GetBigEndian(std::uint32_t{0xA1B2C3D4}), kLittle ? 0xD4C3B2A1u : 0xA1B2C3D4u);
    EXPECT_EQ(Converter::GetBigEndian(std::int64_t{0x0102030405060708}),
              kLittle ? 0x0807060504030201 : 0x0102030405060708);
    // -2 is FFFFFFFE, which reversed is FEFFFFFF; the cast makes that unsigned literal comparable
    // with the signed result.
    EXPECT_EQ(Converter::GetBigEndian(std::int32_t{-2}), kLittle ? std::int32_t(0xFEFFFFFF) : -2);
}

TEST(Converter, FloatingPointReversesTheBitPattern) {
    // The bits are compared, not the values, since a reversed pattern has no useful meaning as a
    // number: 3F800000 for 1.0f becomes 0000803F.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Converter::GetBigEndian(1.0f)), kLittle ? 0x0000803Fu : 0x3F800000u);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Converter::GetBigEndian(1.0)),
              kLittle ? 0x000000000000F03Full : 0x3FF0000000000000ull);
    // Twice is the identity, whatever the pattern means as a number.
    EXPECT_EQ(Converter::GetBigEndian(Converter::GetBigEndian(-123.25)), -123.25);
}

TEST(Converter, LittleEndianIsTheIdentityOnALittleEndianHost) {
    // The mirror image of GetBigEndian: here it is the big-endian host that sees the bytes
    // reversed.
    EXPECT_EQ(Converter::GetLittleEndian(std::int32_t{0x01020304}), kLittle ? 0x01020304 : 0x04030201);
    EXPECT_EQ(Converter::GetLittleEndian(std::uint32_t{0x01020304}), kLittle ? 0x01020304u : 0x04030201u);
    EXPECT_EQ(Converter::GetLittleEndian(std::uint16_t{0x1234}), kLittle ? 0x1234 : 0x3412);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Converter::GetLittleEndian(1.0)),
              kLittle ? 0x3FF0000000000000ull : 0x000000000000F03Full);
}

}  // namespace
}  // namespace KSFramework
