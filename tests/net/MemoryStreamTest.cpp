/*
 * Checks a growable byte stream by building the expected content in a plain byte vector beside it
 * and comparing the two after writes, seeks and length changes. Writes go in at the current
 * position and move it forward, so most tests append unless they reposition first. The cases
 * centre on growth, on bytes that become content without being written, and on handing the content
 * over while the stream is used further.
 */
#include "net/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/Bytes.h"

namespace {

using base::Bytes;
using KSFramework::MemoryStream;
using KSFramework::SeekOrigin;

Bytes content(const MemoryStream& stream) { return stream.ToArray(); }

// Counts up from first and wraps after 255, so 200 is followed by 201 and, 56 bytes on, by 0.
Bytes filled(std::size_t count, std::uint8_t first) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

TEST(MemoryStream, AppendsOfEverySizeKeepTheWholeContentAcrossGrowth) {
    MemoryStream stream;
    Bytes expected;
    std::uint8_t next = 1;
    // The sizes lie below, at and above 1024 and include one large jump. The position runs 1, 4,
    // 1027, 2051, 7051, 15243, 85243, 85260.
    for (const std::size_t count : {1u, 3u, 1023u, 1024u, 5000u, 8192u, 70000u, 17u}) {
        const Bytes piece = filled(count, next++);
        stream.Write(piece.data(), piece.size());
        expected.insert(expected.end(), piece.begin(), piece.end());
        ASSERT_EQ(content(stream), expected) << "after a write of " << count;
        EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(expected.size()));
    }
}

TEST(MemoryStream, ReservingKeepsTheContentAndAppendsPastItStillGrow) {
    MemoryStream stream;
    const Bytes head = filled(100, 9);
    stream.Write(head.data(), head.size());
    stream.Reserve(150);
    stream.Reserve(10);  // never shrinks
    const Bytes tail = filled(200, 50);
    // The content reaches 300 bytes, twice the reserved 150, so this write has to grow the block
    // and carry the first 100 bytes along.
    stream.Write(tail.data(), tail.size());
    Bytes expected = head;
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(content(stream), expected);
}

// Room the stream keeps is not zeroed when it is made, so whatever the
// content gains without being written must be zeroed when it is gained.
TEST(MemoryStream, BytesGainedWithoutBeingWrittenAreZero) {
    MemoryStream stream;
    const Bytes old = filled(100, 0xA0);
    stream.Write(old.data(), old.size());

    stream.SetLength(10);
    stream.SetLength(50);
    Bytes expected(old.begin(), old.begin() + 10);
    expected.resize(50, 0);
    EXPECT_EQ(content(stream), expected) << "a length cut and extended again reads zeros, not the old bytes";

    // Position 80 lies past the length of 50, and the gap still held old bytes from the first
    // write. The one-byte write makes the length 81 and must clear bytes 50 to 79.
    stream.Seek(80, SeekOrigin::Begin);
    const std::uint8_t one = 0x5A;
    stream.Write(&one, 1);
    expected.resize(80, 0);
    expected.push_back(one);
    EXPECT_EQ(content(stream), expected) << "a write past the end fills the gap with zeros";
}

TEST(MemoryStream, AWriteInsideTheContentOverwritesAndMayExtendIt) {
    MemoryStream stream;
    const Bytes first = filled(10, 1);
    stream.Write(first.data(), first.size());
    // Eight bytes from position 6 replace the last four and add four more, which puts both length
    // and position at 14.
    stream.SetPosition(6);
    const Bytes over = filled(8, 100);
    stream.Write(over.data(), over.size());
    Bytes expected(first.begin(), first.begin() + 6);
    expected.insert(expected.end(), over.begin(), over.end());
    EXPECT_EQ(content(stream), expected);
    EXPECT_EQ(stream.Position(), 14);
}

TEST(MemoryStream, TakenBytesStayAsTheyWereWhileTheStreamGoesOn) {
    MemoryStream stream;
    const Bytes first = filled(3000, 3);
    stream.Write(first.data(), first.size());
    // Taking hands over the content and leaves the stream empty at position 0, ready for new
    // writes.
    const engine::SharedBytes taken = stream.TakeBytes();
    EXPECT_EQ(stream.Length(), 0);
    EXPECT_EQ(stream.Position(), 0);

    const Bytes second = filled(5000, 200);
    stream.Write(second.data(), second.size());
    EXPECT_TRUE(taken == first) << "the stream writes into a block of its own after a take";
    EXPECT_EQ(content(stream), second);
}

}  // namespace
