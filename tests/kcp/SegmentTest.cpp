// SegmentTest — the 24-byte little-endian segment header on the wire, and
// parsing that never reads past the datagram.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/kcp/Segment.h"

namespace {

using kcp::Command;
using kcp::ParseError;
using kcp::SegmentHeader;

// Apart from the command, frg and the length, the bytes count up from 1 to 18 in wire order, so a
// swapped field or a wrong byte order shows at once in the expected bytes.
SegmentHeader sample() {
    SegmentHeader h;
    h.conv = 0x04030201;
    h.cmd = Command::Push;
    h.frg = 2;
    h.wnd = 0x0605;
    h.ts = 0x0A090807;
    h.sn = 0x0E0D0C0B;
    h.una = 0x1211100F;
    h.len = 3;
    return h;
}

TEST(Segment, HeaderIsLittleEndianWithTheConversationFirst) {
    std::vector<std::uint8_t> out;
    const std::vector<std::uint8_t> data{0xAA, 0xBB, 0xCC};
    kcp::appendSegment(out, sample(), data);
    // Conversation in 4 bytes, command and frg in one each, window in 2, then ts, sn, una and
    // length in 4 each: 24 bytes, followed by the 3 of data.
    const std::vector<std::uint8_t> expected{1, 2, 3, 4, 81, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                             15, 16, 17, 18, 3, 0, 0, 0, 0xAA, 0xBB, 0xCC};
    EXPECT_EQ(out, expected);

    std::size_t offset = 0;
    const kcp::ParseResult parsed = kcp::parseSegment(out, offset);
    ASSERT_TRUE(parsed.segment);
    const SegmentHeader& h = parsed.segment->header;
    EXPECT_EQ(h.conv, 0x04030201u);
    EXPECT_EQ(h.cmd, Command::Push);
    EXPECT_EQ(h.frg, 2);
    EXPECT_EQ(h.wnd, 0x0605);
    EXPECT_EQ(h.ts, 0x0A090807u);
    EXPECT_EQ(h.sn, 0x0E0D0C0Bu);
    EXPECT_EQ(h.una, 0x1211100Fu);
    EXPECT_EQ(std::vector<std::uint8_t>(parsed.segment->data.begin(), parsed.segment->data.end()), data);
    // The offset ends behind the data, at 27, and not just behind the header.
    EXPECT_EQ(offset, out.size());
}

TEST(Segment, SegmentsOfOneDatagramParseOneAfterAnother) {
    std::vector<std::uint8_t> out;
    SegmentHeader ack = sample();
    ack.cmd = Command::Ack;
    ack.len = 0;
    kcp::appendSegment(out, ack, {});
    const std::vector<std::uint8_t> data{7, 8, 9};
    kcp::appendSegment(out, sample(), data);

    std::size_t offset = 0;
    const auto first = kcp::parseSegment(out, offset);
    ASSERT_TRUE(first.segment);
    EXPECT_EQ(first.segment->header.cmd, Command::Ack);
    // A segment without data advances the offset by the header alone, so the next one starts at
    // 24.
    EXPECT_EQ(offset, SegmentHeader::Size);
    const auto second = kcp::parseSegment(out, offset);
    ASSERT_TRUE(second.segment);
    EXPECT_EQ(second.segment->data.size(), 3u);
    EXPECT_EQ(offset, out.size());
}

TEST(Segment, MalformedInputIsRefusedAndTheOffsetStays) {
    std::vector<std::uint8_t> valid;
    kcp::appendSegment(valid, sample(), std::vector<std::uint8_t>{1, 2, 3});

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        ParseError error;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, ParseError::TruncatedHeader});
    cases.push_back({"23 bytes", std::vector<std::uint8_t>(valid.begin(), valid.begin() + 23), ParseError::TruncatedHeader});
    // 26 bytes are left, but the header and its length of 3 call for 27.
    cases.push_back({"payload cut short", std::vector<std::uint8_t>(valid.begin(), valid.end() - 1),
                     ParseError::LengthBeyondDatagram});
    auto huge = valid;
    // Bytes 20 to 23 are the length. Added to the 24 header bytes in 32-bit arithmetic, 0xFFFFFFFF
    // would wrap to 23 and look as if it fitted, so this case catches a bounds check done that
    // way.
    huge[20] = huge[21] = huge[22] = huge[23] = 0xFF;
    cases.push_back({"length near 2^32", huge, ParseError::LengthBeyondDatagram});
    auto unknown = valid;
    // Byte 4 is the command; 80 and 85 lie directly outside the valid range of 81 to 84. The rest
    // of the segment is intact, so only the command can be the reason for refusal.
    unknown[4] = 80;
    cases.push_back({"command 80", unknown, ParseError::UnknownCommand});
    unknown[4] = 85;
    cases.push_back({"command 85", unknown, ParseError::UnknownCommand});

    for (const Case& c : cases) {
        std::size_t offset = 0;
        const auto parsed = kcp::parseSegment(c.bytes, offset);
        EXPECT_FALSE(parsed.segment) << c.what;
        EXPECT_EQ(parsed.error, c.error) << c.what;
        // An unmoved offset lets a caller tell where parsing stopped; a caller that loops has to
        // stop on the error itself.
        EXPECT_EQ(offset, 0u) << c.what;
    }

    // One past the end makes size minus offset wrap to a huge unsigned number, so the parser has
    // to compare the two before subtracting.
    std::size_t beyond = valid.size() + 1;
    EXPECT_FALSE(kcp::parseSegment(valid, beyond).segment) << "an offset past the end";
}

}  // namespace
