/*
 * Checks that slices are views into one shared block, bounded by their own range, and that a copy
 * is independent.
 */
#include "platform/engine/SharedBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using engine::SharedBytes;

TEST(SharedBytes, SlicesShareTheBlockAndStayWithinTheRange) {
    const SharedBytes whole(base::Bytes{1, 2, 3, 4, 5, 6});
    const SharedBytes middle = whole.slice(1, 4);
    EXPECT_TRUE(middle == base::Bytes({2, 3, 4, 5}));
    EXPECT_EQ(middle.data(), whole.data() + 1);
    EXPECT_TRUE(middle.slice(2) == base::Bytes({4, 5}));
    EXPECT_TRUE(middle.slice(4).empty());
    // Offset 4 equals the length and gives an empty slice; 5 lies past it.
    EXPECT_THROW(middle.slice(5), std::out_of_range);
    // 1 + 4 exceeds the slice's own 4 bytes, although the block has more.
    EXPECT_THROW(middle.slice(1, 4), std::out_of_range);
    // 3 + SIZE_MAX wraps round to 2, so a plain check of the sum would let it pass.
    EXPECT_THROW(middle.slice(3, SIZE_MAX), std::out_of_range);
}

TEST(SharedBytes, ARangeKeepsItsBlockAliveAndACopyIsItsOwn) {
    base::Bytes source{9, 8, 7, 6};
    SharedBytes part;
    {
        auto block = std::make_shared<const base::Bytes>(source);
        part = SharedBytes(block, 2, 2);
        EXPECT_THROW(SharedBytes(block, 3, 2), std::out_of_range);
    }
    EXPECT_TRUE(part == base::Bytes({7, 6})) << "the last holder of a range keeps the block";

    const SharedBytes copy = SharedBytes::copyOf(source);
    source[0] = 0;
    EXPECT_TRUE(copy == base::Bytes({9, 8, 7, 6}));
    EXPECT_TRUE(SharedBytes::copyOf({}).empty());
}

}  // namespace
