// Tests of the escape/strip byte transforms.
#include "native/Transforms.h"

#include "base/Bytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>

namespace {

using base::Bytes;
using Transform = unsigned char* (*)(const unsigned char*, int, int*);

constexpr std::size_t kHeader = 24;

// The transform's output, or nullopt for "unchanged".
std::optional<Bytes> run(Transform transform, const Bytes& input) {
    // Starting at -1 exposes a transform that never writes outlen. A null result must pair with
    // length 0, and a returned buffer is copied before native_free releases it.
    int outlen = -1;
    unsigned char* out = transform(input.data(), static_cast<int>(input.size()), &outlen);
    EXPECT_GE(outlen, 0);
    EXPECT_EQ(out == nullptr, outlen == 0);
    if (!out) return std::nullopt;
    Bytes result(out, out + outlen);
    native_free(out);
    return result;
}

Bytes randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

Bytes escaped(const Bytes& plain) {
    auto result = run(escape, plain);
    if (!result) ADD_FAILURE() << "escape left " << plain.size() << " bytes unchanged";
    return result.value_or(Bytes{});
}

class EscapeRoundTrip : public testing::TestWithParam<std::size_t> {};

TEST_P(EscapeRoundTrip, StripRestoresWhatEscapeHid) {
    const std::size_t size = GetParam();
    for (const Bytes& plain : {randomBytes(size, 7), Bytes(size, 0)}) {
        const Bytes hidden = escaped(plain);
        ASSERT_EQ(hidden.size(), kHeader + size);
        EXPECT_EQ(Bytes(hidden.begin(), hidden.begin() + 4), (Bytes{0x1B, 'K', 'S', 'E'}));
        // A payload of a few bytes could match its hidden form by chance, so shorter sizes skip
        // this check.
        if (size >= 8) {
            EXPECT_NE(Bytes(hidden.begin() + kHeader, hidden.end()), plain) << "payload left in the clear";
        }
        EXPECT_EQ(run(strip, hidden), plain);
    }
}

// The sizes fall on both sides of 4 and 8 bytes; the last, 1048579, leaves 3 bytes over after
// whole words of 8.
INSTANTIATE_TEST_SUITE_P(Sizes, EscapeRoundTrip, testing::Values(1, 3, 4, 7, 8, 9, 4096, (1u << 20) + 3));

TEST(Escape, EmptyInputIsLeftEmpty) {
    EXPECT_FALSE(run(escape, Bytes{}).has_value());
}

TEST(Escape, ZerosDoNotShowThrough) {
    // A keystream that repeated would let runs of equal bytes show as runs.
    const Bytes hidden = escaped(Bytes(64, 0));
    // The 64 hidden bytes form eight words of 8; words 1 to 7 are each compared with word 0.
    for (std::size_t word = 1; word < 8; ++word) {
        EXPECT_NE(Bytes(hidden.begin() + kHeader, hidden.begin() + kHeader + 8),
                  Bytes(hidden.begin() + kHeader + 8 * word, hidden.begin() + kHeader + 8 * word + 8));
    }
}

TEST(Escape, EscapingTwiceNeedsTwoStrips) {
    const Bytes plain = randomBytes(100, 3);
    const Bytes once = escaped(plain);
    const Bytes twice = escaped(once);
    EXPECT_EQ(run(strip, twice), once);
    EXPECT_EQ(run(strip, once), plain);
}

TEST(Strip, PlainDataPassesUnchanged) {
    // Both buffers start as valid escaped data and have one header byte overwritten, at offset 4
    // or 6, so that byte alone must make strip decline them.
    Bytes versionTwo = escaped(randomBytes(40, 5));
    versionTwo[4] = 2;
    Bytes reservedSet = escaped(randomBytes(40, 5));
    reservedSet[6] = 1;
    const Bytes cases[] = {
        randomBytes(1, 1),
        randomBytes(1u << 20, 2),
        Bytes{'P', 'K', 3, 4, 20, 0},
        Bytes{0x1B, 'K', 'S', 'E'},
        versionTwo,
        reservedSet,
    };
    for (const Bytes& plain : cases) EXPECT_FALSE(run(strip, plain).has_value()) << plain.size() << " bytes";
}

TEST(Strip, TruncatedOrExtendedEscapedDataIsLeftUnchanged) {
    const Bytes hidden = escaped(randomBytes(1000, 11));
    // With 1024 bytes in full, these cuts fall inside the 4-byte mark, one short of the header's
    // end, right at it, one byte into the payload, midway, and one byte before the end.
    for (std::size_t keep : {std::size_t{3}, kHeader - 1, kHeader, kHeader + 1, std::size_t{500}, hidden.size() - 1}) {
        EXPECT_FALSE(run(strip, Bytes(hidden.begin(), hidden.begin() + keep)).has_value()) << keep << " bytes kept";
    }
    Bytes longer = hidden;
    longer.push_back(0);
    EXPECT_FALSE(run(strip, longer).has_value());
}

TEST(Strip, CorruptedEscapedDataIsLeftUnchanged) {
    // 1001 is 125 words of 8 plus 1 byte, so damaging the final byte hits the short last word.
    const Bytes plain = randomBytes(1001, 13);
    const Bytes hidden = escaped(plain);
    // Header length and check value, then payload bytes in the first word, the
    // middle and the short last word.
    for (std::size_t at : {std::size_t{8}, std::size_t{16}, kHeader, kHeader + 500, hidden.size() - 1}) {
        Bytes damaged = hidden;
        damaged[at] ^= 0x20;
        EXPECT_FALSE(run(strip, damaged).has_value()) << "bit flipped at " << at;
    }
}

TEST(Transforms, BadArgumentsLeaveDataUnchanged) {
    const Bytes plain = randomBytes(64, 17);
    // Valid escaped data, which both transforms would accept with good arguments, so a null result
    // has to come from the bad one.
    const Bytes hidden = escaped(plain);
    for (Transform transform : {escape, strip}) {
        // The 77 shows that outlen is really set to 0 on failure and not just left alone. The last
        // call passes no outlen at all and must still return null.
        int outlen = 77;
        EXPECT_EQ(transform(hidden.data(), -5, &outlen), nullptr);
        EXPECT_EQ(outlen, 0);
        outlen = 77;
        EXPECT_EQ(transform(nullptr, 64, &outlen), nullptr);
        EXPECT_EQ(outlen, 0);
        EXPECT_EQ(transform(hidden.data(), static_cast<int>(hidden.size()), nullptr), nullptr);
    }
}

}  // namespace
