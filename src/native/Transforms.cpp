// Transforms — escape/strip: a keyless, position-dependent XOR over 64-bit
// words behind a small header that tells escaped blocks from plain ones.
#include "native/Transforms.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Block layout (all numbers little-endian):
//   0  4  magic 1B 4B 53 45
//   4  1  format version (1)
//   5  3  zero
//   8  8  payload length N (the original length; total = 24 + N, N >= 1)
//  16  8  check value of the original bytes
//  24  N  payload
constexpr unsigned char kMagic[4] = {0x1B, 0x4B, 0x53, 0x45};
constexpr unsigned char kVersion = 1;
constexpr std::size_t kHeaderSize = 24;
constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t fromLittle(std::uint64_t v) {
    if constexpr (std::endian::native == std::endian::big) return __builtin_bswap64(v);
    return v;
}

std::uint64_t load(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return fromLittle(v);
}

void store(unsigned char* p, std::uint64_t v) {
    v = fromLittle(v);
    std::memcpy(p, &v, sizeof v);
}

// Transforms n bytes from `in` to `out` (XOR is its own inverse, so one routine
// serves both directions) and returns the check value of the original bytes:
// a running sum and a sum of running sums over the original words, the last
// word zero-padded.  `Restoring` says which side holds the original bytes.
template <bool Restoring>
std::uint64_t transform(const unsigned char* in, unsigned char* out, std::size_t n) {
    std::uint64_t key = mix(n);
    std::uint64_t sum = 0;
    std::uint64_t sumOfSums = 0;
    const std::size_t words = n / 8;
    for (std::size_t i = 0; i < words; ++i) {
        key += kGolden;
        const std::uint64_t x = load(in + 8 * i);
        const std::uint64_t y = x ^ mix(key);
        sum += Restoring ? y : x;
        sumOfSums += sum;
        store(out + 8 * i, y);
    }
    const std::size_t rest = n % 8;
    if (rest != 0) {
        unsigned char word[8] = {};
        std::memcpy(word, in + 8 * words, rest);
        key += kGolden;
        const std::uint64_t mask = ~0ull >> (8 * (8 - rest));
        const std::uint64_t x = load(word);
        const std::uint64_t y = (x ^ mix(key)) & mask;
        sum += Restoring ? y : x;
        sumOfSums += sum;
        store(word, y);
        std::memcpy(out + 8 * words, word, rest);
    }
    return sum ^ std::rotl(sumOfSums, 32);
}

}  // namespace

extern "C" unsigned char* escape(const unsigned char* content, int len, int* outlen) {
    if (!outlen) return nullptr;
    *outlen = 0;
    if (!content || len <= 0 || len > INT_MAX - static_cast<int>(kHeaderSize)) return nullptr;
    const auto n = static_cast<std::size_t>(len);
    auto* block = static_cast<unsigned char*>(std::malloc(kHeaderSize + n));
    if (!block) return nullptr;
    std::memcpy(block, kMagic, sizeof kMagic);
    block[4] = kVersion;
    block[5] = block[6] = block[7] = 0;
    store(block + 8, n);
    store(block + 16, transform<false>(content, block + kHeaderSize, n));
    *outlen = static_cast<int>(kHeaderSize + n);
    return block;
}

extern "C" unsigned char* strip(const unsigned char* content, int len, int* outlen) {
    if (!outlen) return nullptr;
    *outlen = 0;
    if (!content || len <= static_cast<int>(kHeaderSize)) return nullptr;
    if (std::memcmp(content, kMagic, sizeof kMagic) != 0 || content[4] != kVersion ||
        content[5] != 0 || content[6] != 0 || content[7] != 0) {
        return nullptr;
    }
    const std::size_t n = static_cast<std::size_t>(len) - kHeaderSize;
    if (load(content + 8) != n) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(n));
    if (!block) return nullptr;
    if (transform<true>(content + kHeaderSize, block, n) != load(content + 16)) {
        std::free(block);
        return nullptr;
    }
    *outlen = static_cast<int>(n);
    return block;
}

extern "C" void native_free(void* block) {
    std::free(block);
}
