// ByteBufferTest — byte layouts, the shared position, the fixed-array form,
// Close and the failure rules of ByteBuffer.
#include "net/ByteBuffer.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace KSFramework {
namespace {

using base::Bytes;

// Checks ByteBuffer in two ways: writers are compared with hand-written byte lists, and readers
// run after the position has been set back to the start. Each Layout feeds one run of
// ByteBufferLayout: its write function fills a fresh buffer and its bytes are the expected
// content. Writer and reader work on one stream with one position, so a test that reads what it
// wrote first calls SetPosition. The later tests cover the form over a caller's array, Close, and
// what happens when data runs out or is too long.
struct Layout {
    const char* name;
    std::function<void(ByteBuffer&)> write;
    Bytes bytes;
};

class ByteBufferLayout : public ::testing::TestWithParam<Layout> {};

// The buffer starts empty, so after the write the position must equal the number of expected
// bytes.
TEST_P(ByteBufferLayout, WritesBigEndianBytes) {
    ByteBuffer buffer;
    GetParam().write(buffer);
    EXPECT_EQ(buffer.ToBytes(), GetParam().bytes);
    EXPECT_EQ(buffer.stream->Position(), static_cast<std::int64_t>(GetParam().bytes.size()));
}

// WriteString puts a two-byte count in front, counted in bytes and not characters: the two-byte
// character C3 A9 gets count 2. WriteBytes uses a four-byte count, and WriteRawBytes adds none.
// The last argument turns Layout::name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Writers, ByteBufferLayout,
    ::testing::Values(
        Layout{"Int1", [](ByteBuffer& b) { b.WriteInt(1); }, {0, 0, 0, 1}},
        Layout{"IntMinus2", [](ByteBuffer& b) { b.WriteInt(-2); }, {0xFF, 0xFF, 0xFF, 0xFE}},
        Layout{"UIntSameAsInt", [](ByteBuffer& b) { b.WriteUInt(-2); }, {0xFF, 0xFF, 0xFF, 0xFE}},
        Layout{"ShortMinus1", [](ByteBuffer& b) { b.WriteShort(-1); }, {0xFF, 0xFF}},
        Layout{"UShort", [](ByteBuffer& b) { b.WriteUShort(0x1234); }, {0x12, 0x34}},
        Layout{"Long1", [](ByteBuffer& b) { b.WriteLong(1); }, {0, 0, 0, 0, 0, 0, 0, 1}},
        Layout{"LongMixed", [](ByteBuffer& b) { b.WriteLong(0x0102030405060708); }, {1, 2, 3, 4, 5, 6, 7, 8}},
        Layout{"Float1", [](ByteBuffer& b) { b.WriteFloat(1.0f); }, {0x3F, 0x80, 0, 0}},
        Layout{"Double1", [](ByteBuffer& b) { b.WriteDouble(1.0); }, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
        Layout{"Byte", [](ByteBuffer& b) { b.WriteByte(0xAB); }, {0xAB}},
        Layout{"StringAbc", [](ByteBuffer& b) { b.WriteString("abc"); }, {0, 3, 'a', 'b', 'c'}},
        Layout{"StringEmpty", [](ByteBuffer& b) { b.WriteString(""); }, {0, 0}},
        Layout{"StringTwoByteChar", [](ByteBuffer& b) { b.WriteString("\xC3\xA9"); }, {0, 2, 0xC3, 0xA9}},
        Layout{"Bytes", [](ByteBuffer& b) { b.WriteBytes(Bytes{7, 8, 9}); }, {0, 0, 0, 3, 7, 8, 9}},
        Layout{"RawBytes", [](ByteBuffer& b) { b.WriteRawBytes(Bytes{7, 8, 9}); }, {7, 8, 9}},
        Layout{"Sequence",
               [](ByteBuffer& b) {
                   // Different widths follow each other without padding: 2 + 1 + 4 gives seven
                   // bytes.
                   b.WriteShort(1);
                   b.WriteByte(2);
                   b.WriteInt(3);
               },
               {0, 1, 2, 0, 0, 0, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ByteBuffer, ReadsBackWhatItWrote) {
    ByteBuffer buffer;
    buffer.WriteByte(200);
    buffer.WriteInt(-123456789);
    buffer.WriteUInt(-1);
    buffer.WriteShort(-2);
    buffer.WriteUShort(65535);
    // This value does not fit in 32 bits, so it shows that the upper half of the long survives.
    buffer.WriteLong(-9000000000LL);
    buffer.WriteFloat(-0.5f);
    buffer.WriteDouble(3.141592653589793);
    buffer.WriteString("h\xC3\xA9llo \xE2\x86\x92");
    buffer.WriteBytes(Bytes{1, 2, 3});
    // Without this step the first read would start behind the last written byte and fail.
    buffer.stream->SetPosition(0);
    EXPECT_EQ(buffer.ReadByte(), 200);
    EXPECT_EQ(buffer.ReadInt32(), -123456789);
    // WriteUInt has no reader of its own here: its four 0xFF bytes come back through ReadInt32 as
    // -1.
    EXPECT_EQ(buffer.ReadInt32(), -1);
    EXPECT_EQ(buffer.ReadShort(), -2);
    EXPECT_EQ(buffer.ReadUShort(), 65535);
    EXPECT_EQ(buffer.ReadLong(), -9000000000LL);
    EXPECT_EQ(buffer.ReadFloat(), -0.5f);
    EXPECT_EQ(buffer.ReadDouble(), 3.141592653589793);
    EXPECT_EQ(buffer.ReadString(), "h\xC3\xA9llo \xE2\x86\x92");
    EXPECT_EQ(buffer.ReadBytes(), (Bytes{1, 2, 3}));
    // The reads above used up exactly what was written, so not even one byte is left.
    EXPECT_THROW(buffer.ReadByte(), EndOfStreamError);
}

TEST(ByteBuffer, WriterAndReaderShareOnePosition) {
    ByteBuffer buffer;
    buffer.WriteInt(5);
    // A read right after a write starts at the end of what was written.
    EXPECT_THROW(buffer.ReadInt32(), EndOfStreamError);
    // A read with a byte count reports the end by returning fewer bytes, here none, where a
    // fixed-width read throws.
    EXPECT_TRUE(buffer.ReadBytes(8).empty());

    buffer.stream->SetPosition(0);
    // This overwrites the 5 in place, and the 7 then extends the content to eight bytes.
    buffer.WriteInt(6);
    buffer.WriteInt(7);
    buffer.stream->SetPosition(4);
    EXPECT_EQ(buffer.ReadInt32(), 7);
    // The read moved the position to where the next write lands.
    buffer.stream->SetPosition(0);
    // Takes the two upper bytes of the 6, which are zero, and leaves the position at 2.
    EXPECT_EQ(buffer.ReadShort(), 0);
    // Lands on bytes 2 and 3, turning 00 06 into 01 02. The 7 behind them stays as it was.
    buffer.WriteShort(0x0102);
    EXPECT_EQ(buffer.ToBytes(), (Bytes{0, 0, 1, 2, 0, 0, 0, 7}));
}

TEST(ByteBuffer, ToBytesReturnsTheWholeContentWhereverThePositionIs) {
    ByteBuffer buffer;
    buffer.WriteInt(0x01020304);
    buffer.WriteInt(0x05060708);
    buffer.stream->SetPosition(0);
    EXPECT_EQ(buffer.ReadInt32(), 0x01020304);
    EXPECT_EQ(buffer.ToBytes(), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    // ToBytes must leave the position alone: it is still 4, just behind the one int that was read.
    EXPECT_EQ(buffer.stream->Position(), 4);
}

TEST(ByteBuffer, ShortReadsOfBytesAndStringsReturnWhatIsLeft) {
    Bytes data{0xAA, 0xBB, 0xCC, 0xDD};
    ByteBuffer buffer(data);
    // A buffer over an existing array starts at position 0, so no rewind is needed. Ten bytes are
    // asked for and the four present come back.
    EXPECT_EQ(buffer.ReadBytes(10), data);
    EXPECT_EQ(buffer.stream->Position(), 4);

    ByteBuffer strings;
    // The count promises ten bytes but two follow; the string is cut to those two instead of
    // failing.
    strings.WriteUShort(10);
    strings.WriteRawBytes(Bytes{'a', 'b'});
    strings.stream->SetPosition(0);
    EXPECT_EQ(strings.ReadString(), "ab");
    // A negative count is reported as a bad argument, not as the end of the stream.
    EXPECT_THROW(strings.ReadBytes(-1), std::invalid_argument);
}

TEST(ByteBuffer, FixedWidthReadsFailOnAShortStream) {
    // Each read over one byte less than it needs.
    const std::vector<std::tuple<const char*, std::size_t, std::function<void(ByteBuffer&)>>> reads = {
        {"ReadByte", 0, [](ByteBuffer& b) { b.ReadByte(); }},     {"ReadInt32", 3, [](ByteBuffer& b) { b.ReadInt32(); }},
        {"ReadShort", 1, [](ByteBuffer& b) { b.ReadShort(); }},   {"ReadUShort", 1, [](ByteBuffer& b) { b.ReadUShort(); }},
        {"ReadLong", 7, [](ByteBuffer& b) { b.ReadLong(); }},     {"ReadFloat", 3, [](ByteBuffer& b) { b.ReadFloat(); }},
        {"ReadDouble", 7, [](ByteBuffer& b) { b.ReadDouble(); }}, {"ReadString", 1, [](ByteBuffer& b) { b.ReadString(); }},
        {"ReadBytes", 3, [](ByteBuffer& b) { b.ReadBytes(); }},
    };
    // For ReadString and ReadBytes the size falls short of the count field itself, two and four
    // bytes wide. A short payload behind a complete count does not throw, as the test above shows
    // for strings.
    for (const auto& [name, size, read] : reads) {
        Bytes data(size, 0);
        ByteBuffer buffer(data);
        EXPECT_THROW(read(buffer), EndOfStreamError) << name;
    }
}

TEST(ByteBuffer, OverACallersArrayWritesInPlaceAndCannotGrow) {
    Bytes data(6, 0);
    ByteBuffer buffer(data);
    buffer.WriteInt(0x01020304);
    EXPECT_EQ(data, (Bytes{1, 2, 3, 4, 0, 0}));
    // Four of the six bytes are used, so two are left and an int needs four.
    EXPECT_THROW(buffer.WriteInt(5), std::out_of_range);
    // The failed write left the earlier bytes alone and wrote none of its own.
    EXPECT_EQ(data, (Bytes{1, 2, 3, 4, 0, 0}));
    // The failed write did not move the position either: it is still 4, and a short fills the last
    // two bytes exactly.
    buffer.WriteShort(0x0506);
    EXPECT_EQ(data, (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(buffer.stream->Length(), 6);
    // Sharing works in both directions: a change made directly in the array is what the buffer
    // reads next.
    data[0] = 9;
    buffer.stream->SetPosition(0);
    EXPECT_EQ(buffer.ReadByte(), 9);
    EXPECT_EQ(buffer.ToBytes(), data);
}

TEST(ByteBuffer, CloseReleasesEverythingAndLaterCallsFail) {
    auto buffer = ByteBuffer::Create();
    buffer->WriteInt(1);
    // A second owner keeps the writer object alive past Close, so the test can show that the
    // writer itself refuses calls, even one that writes zero bytes.
    const std::shared_ptr<BinaryWriter> writer = buffer->writer;
    buffer->Close();
    EXPECT_EQ(buffer->stream, nullptr);
    EXPECT_EQ(buffer->writer, nullptr);
    EXPECT_EQ(buffer->reader, nullptr);
    EXPECT_THROW(buffer->WriteInt(1), std::logic_error);
    EXPECT_THROW(buffer->ReadInt32(), std::logic_error);
    EXPECT_THROW(buffer->ToBytes(), std::logic_error);
    EXPECT_THROW(writer->Write(nullptr, 0), std::logic_error);
    // A second Close must pass quietly; an exception here would fail the test.
    buffer->Close();
}

TEST(ByteBuffer, StringsTooLongForTheirCountFailBeforeWriting) {
    ByteBuffer buffer;
    // 65535 is the largest value the two-byte count can hold, so this is the longest string that
    // fits.
    buffer.WriteString(std::string(ByteBuffer::MaxStringBytes, 'x'));
    EXPECT_EQ(buffer.stream->Length(), 2 + 65535);
    EXPECT_THROW(buffer.WriteString(std::string(ByteBuffer::MaxStringBytes + 1, 'x')), std::length_error);
    // The length is unchanged, so not even the count of the refused string was written.
    EXPECT_EQ(buffer.stream->Length(), 2 + 65535);
}

TEST(ByteBuffer, ReadStringReplacesInvalidUtf8) {
    // EF BF BD is U+FFFD, the replacement character, in UTF-8. F4 90 80 80 would lie above
    // U+10FFFF and so gives four replacements, while F0 9F 98 is a valid start cut short and gives
    // one.
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {{'o', 'k'}, "ok"},
        {{0xE2, 0x82, 0xAC}, "\xE2\x82\xAC"},
        {{0xF0, 0x9F, 0x98, 0x80}, "\xF0\x9F\x98\x80"},
        {{0xFF}, "\xEF\xBF\xBD"},
        {{'a', 0x80, 'b'}, "a\xEF\xBF\xBD" "b"},
        // A truncated sequence is one replacement, then decoding resumes.
        {{0xE2, 0x82, 'x'}, "\xEF\xBF\xBDx"},
        // Overlong form and surrogate: each byte is its own replacement.
        {{0xC0, 0xAF}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {{0xED, 0xA0, 0x80}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {{0xF4, 0x90, 0x80, 0x80}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {{0xF0, 0x9F, 0x98}, "\xEF\xBF\xBD"},
    };
    for (const auto& [bytes, text] : cases) {
        ByteBuffer buffer;
        // Count and bytes are written separately, so the stream holds exactly the listed bytes,
        // valid or not.
        buffer.WriteUShort(static_cast<std::uint16_t>(bytes.size()));
        buffer.WriteRawBytes(bytes);
        buffer.stream->SetPosition(0);
        EXPECT_EQ(buffer.ReadString(), text);
    }
}

}  // namespace
}  // namespace KSFramework
