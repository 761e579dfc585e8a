// Numbers and bits: packing, powers of two, divisors, steps, angles, chances.
#include "script/KTool.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <stdexcept>

using Base::KTool;

namespace {

// The first argument is the upper half in both packers: 0x1234 moves up 16 bits and 0xABCD fills
// the lower ones.
TEST(KToolNumbers, PacksAndUnpacksWordsAndLongs) {
    EXPECT_EQ(KTool::MakeDword(0x1234, 0xABCD), 0x1234ABCDu);
    EXPECT_EQ(KTool::MakeDword(0xFFFF, 0xFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(KTool::LoWord(0x1234ABCDu), 0xABCD);
    EXPECT_EQ(KTool::HiWord(0x1234ABCDu), 0x1234);
    EXPECT_EQ(KTool::MakeLong(0x89ABCDEFu, 0x01234567u), 0x89ABCDEF01234567ull);
    EXPECT_EQ(KTool::HiInt(0x89ABCDEF01234567ull), 0x89ABCDEFu);
    EXPECT_EQ(KTool::LowInt(0x89ABCDEF01234567ull), 0x01234567u);
    // Splitting and packing again must give the same value. 0x8000FFFF has its top bit and its
    // whole low word set, where a sign extension of either half would show.
    for (std::uint32_t x : {0u, 1u, 0x8000FFFFu, 0xDEADBEEFu})
        EXPECT_EQ(KTool::MakeDword(KTool::HiWord(x), KTool::LoWord(x)), x);
}

TEST(KToolNumbers, NearestPowerOfTwoIsTheSmallestNotBelow) {
    const struct {
        int num;
        int power;
    } cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {8, 8}, {9, 16}, {1000, 1024}, {1024, 1024}, {1025, 2048},
        {(1 << 24) - 1, 1 << 24}, {1 << 24, 1 << 24}, {1 << 30, 1 << 30},
        // Past 2^24 the number is rounded to a float first: 2^24 + 1 becomes 2^24.
        {(1 << 24) + 1, 1 << 24},
    };
    for (const auto& c : cases) EXPECT_EQ(KTool::GetNearestPower2(c.num), c.power) << c.num;
    EXPECT_THROW(KTool::GetNearestPower2(-4), std::invalid_argument);
    // The next power would be 2^31, which an int cannot hold. The excess is 1000 and not 1 because
    // floats near 2^30 are 128 apart: 2^30 + 1 would round down to 2^30 and be accepted.
    EXPECT_THROW(KTool::GetNearestPower2((1 << 30) + 1000), std::out_of_range);
    EXPECT_THROW(KTool::GetNearestPower2(INT_MAX), std::out_of_range);
}

TEST(KToolNumbers, PowerOfTwoCheck) {
    for (int yes : {1, 2, 4, 8, 1024, 1 << 30}) EXPECT_TRUE(KTool::CheckPow2(yes)) << yes;
    // INT_MIN has a single bit set, like a power of two, but only positive numbers qualify. Zero,
    // which has no bit set, needs ruling out too.
    for (int no : {0, -1, -2, -8, 3, 6, 1023, INT_MIN, INT_MAX}) EXPECT_FALSE(KTool::CheckPow2(no)) << no;
}

TEST(KToolNumbers, GreatestCommonDivisor) {
    const struct {
        int a, b, gcd;
    } cases[] = {
        {12, 18, 6}, {18, 12, 6}, {7, 13, 1}, {21, 7, 7}, {5, 5, 5},
        // The smaller value below 1 gives the larger one.
        {0, 9, 9}, {9, 0, 9}, {-4, 6, 6}, {-4, -6, -4},
    };
    // For -4 and -6 the smaller is -6, so the result is the larger, -4. Callers with negative
    // input can thus get a negative result.
    for (const auto& c : cases) EXPECT_EQ(KTool::GetGCD(c.a, c.b), c.gcd) << c.a << ", " << c.b;
}

// Despite the name there is no fraction: the first value moves by one towards the second. Equal
// values stay as they are, so INT_MAX does not overflow.
TEST(KToolNumbers, IntLerpStepsByOne) {
    EXPECT_EQ(KTool::IntLerp(3, 10), 4);
    EXPECT_EQ(KTool::IntLerp(10, 3), 9);
    EXPECT_EQ(KTool::IntLerp(-2, -2), -2);
    EXPECT_EQ(KTool::IntLerp(INT_MAX, INT_MAX), INT_MAX);
}

// The result lies from 0 up to but not including 360. 725 loses two turns and gives 5, -725 gains
// three and gives 355, and -360 gives 0, not 360.
TEST(KToolNumbers, NormalizedAngleFoldsIntoOneTurn) {
    const struct {
        float in, out;
    } cases[] = {{0, 0}, {45, 45}, {360, 0}, {725, 5}, {-90, 270}, {-360, 0}, {-725, 355}, {359.5f, 359.5f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(KTool::GetNormalizedAngle(c.in), c.out) << c.in;
}

TEST(KToolNumbers, ProbabilityAtItsBounds) {
    // Repeated because a single draw could pass by luck. The braced std::uint8_t picks the byte
    // overload, and there any value from 100 up is certain.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_TRUE(KTool::Probability(100.0f));
        EXPECT_FALSE(KTool::Probability(-0.5f));
        EXPECT_TRUE(KTool::Probability(std::uint8_t{100}));
        EXPECT_TRUE(KTool::Probability(std::uint8_t{255}));
        EXPECT_FALSE(KTool::Probability(std::uint8_t{0}));
    }
    int floatHits = 0;
    int byteHits = 0;
    for (int i = 0; i < 4000; ++i) {
        floatHits += KTool::Probability(50.0f);
        byteHits += KTool::Probability(std::uint8_t{50});
    }
    // Half of 4000 draws, within a margin that a fair draw misses about
    // once in 10^15 runs.
    EXPECT_NEAR(floatHits, 2000, 400);
    EXPECT_NEAR(byteHits, 2000, 400);
}

TEST(KToolNumbers, StructToBytesIsTheMemoryImage) {
    // The members take 4 + 2 + 2 bytes and leave no padding, so every byte of the image has a
    // known value.
    struct Packet {
        std::uint32_t id;
        std::uint16_t kind;
        std::uint16_t flags;
    };
    const Packet packet{0x04030201u, 0x0605, 0x0807};
    const base::Bytes bytes = KTool::StructToBytes(packet);
    ASSERT_EQ(bytes.size(), sizeof(Packet));
    // The lowest byte of each member comes first: 0x04030201 gives 1, 2, 3, 4. This expectation
    // holds on little-endian machines.
    EXPECT_EQ(bytes, (base::Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(KTool::StructToBytes(1.0).size(), sizeof(double));
}

}  // namespace
