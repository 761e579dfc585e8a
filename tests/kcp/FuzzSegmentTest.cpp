// FuzzSegmentTest — seeded random datagrams through the KCP input, checked
// against the reference walk: well-formed segment runs, mutations of them
// and plain noise.
#include "FuzzSegment.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kcp/Segment.h"

namespace netfuzz {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One datagram of 1 to 4 segments of conversation `conv`, mostly PUSH.
Bytes wellFormed(std::mt19937& random, std::uint32_t conv) {
    Bytes datagram;
    const int count = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < count; ++i) {
        kcp::SegmentHeader h;
        h.conv = conv;
        // 81 to 84 are the four command numbers the parser knows; 80 and 85 are refused.
        h.cmd = static_cast<kcp::Command>(81 + random() % 4);
        h.frg = static_cast<std::uint8_t>(random() % 3);
        // Zero is included, so a peer that announces a closed window is covered too.
        h.wnd = static_cast<std::uint16_t>(random() % 40);
        h.ts = random() % 100;
        // Numbers from 0 to 39 repeat often, which gives duplicates, and some lie beyond a window
        // of 32 that starts at 0.
        h.sn = random() % 40;
        h.una = random() % 3;
        Bytes data(h.cmd == kcp::Command::Push ? random() % 200 : 0, static_cast<std::uint8_t>(random()));
        // The length has to match the bytes appended, or the segments behind this one would be
        // read from the wrong place.
        h.len = static_cast<std::uint32_t>(data.size());
        kcp::appendSegment(datagram, h, data);
    }
    return datagram;
}

TEST(FuzzSegment, RandomDatagramsAgreeWithTheReference) {
    std::mt19937 random(2024);
    for (int round = 0; round < 5000; ++round) {
        Bytes datagram;
        // Rounds take turns: intact segment runs, damaged ones, noise.
        switch (round % 3) {
            case 0: datagram = wellFormed(random, 1 + random() % 5); break;
            case 1: {
                datagram = wellFormed(random, 7);
                const int edits = 1 + static_cast<int>(random() % 4);
                // A cut can leave nothing, and the remainder by a size of zero below would be
                // undefined, so editing stops there.
                for (int e = 0; e < edits && !datagram.empty(); ++e) {
                    const std::size_t at = random() % datagram.size();
                    // The position lies inside the datagram, so a cut always shortens it, possibly
                    // to nothing.
                    if (random() % 3 == 0) datagram.resize(at);
                    else datagram[at] = static_cast<std::uint8_t>(random());
                }
                break;
            }
            default:
                // Lengths of 0 to 99 fall on both sides of the 24-byte header.
                datagram.resize(random() % 100);
                for (auto& byte : datagram) byte = static_cast<std::uint8_t>(random());
        }
        // The generator has a fixed seed, so the printed round number leads back to the same
        // datagram.
        ASSERT_EQ(fuzzSegment(datagram.data(), datagram.size()), "") << "round " << round;
    }
}

}  // namespace
}  // namespace netfuzz
