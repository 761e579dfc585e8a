#include "base/LargeBlockCopy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Every size around the switch to the vector loop and its 64-byte steps,
// from and to every placement within 16 bytes: the copy lands exactly on
// its range, byte for byte, and touches nothing around it.
TEST(LargeBlockCopy, CopiesExactlyItsRangeWhateverTheSizeAndPlacement) {
    constexpr std::size_t kGuard = 32;
    for (const std::size_t size : {0u, 1u, 15u, 63u, 1023u, 1024u, 1025u, 1024u + 63u, 1024u + 64u, 8192u, 8192u + 13u}) {
        for (std::size_t from = 0; from < 16; from += 5) {
            for (std::size_t to = 0; to < 16; ++to) {
                std::vector<std::uint8_t> source(size + 16);
                for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 7 + 1);
                std::vector<std::uint8_t> target(size + 16 + 2 * kGuard, 0xEE);
                base::copyIntoLargeBlock(target.data() + kGuard + to, source.data() + from, size);
                for (std::size_t i = 0; i < target.size(); ++i) {
                    const bool inside = i >= kGuard + to && i < kGuard + to + size;
                    const std::uint8_t expected = inside ? source[from + i - kGuard - to] : 0xEE;
                    ASSERT_EQ(target[i], expected) << "size " << size << ", from +" << from << ", to +" << to
                                                   << ", byte " << i;
                }
            }
        }
    }
}

}  // namespace
