// ReceivePathTest — reassembly and unpacking of server frames, fed bytes
// directly: frame cutting across reads, records, gzip, and every malformed
// shape that must end the connection without losing what was queued.
#include <algorithm>
#include <atomic>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WireFormat.h"
#include "base/BuildSettings.h"
#include "base/Console.h"
#include "base/Log.h"
#include "net/ByteBuffer.h"
#include "net/NetworkManager.h"
#include "net/SocketClient.h"
#include "support/ScopedValue.h"

namespace KSFramework {
namespace {

using base::Bytes;
using gameserver::Record;
using gameserver::WireFormat;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The range is half open and unchecked, so callers keep from <= to <= size. For example,
// slice(frame, 2, 7) gives the five bytes at offsets 2 to 6.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

// The fixture gives a test its own receive buffer, but the message queue and the receive bounds
// are static state behind NetworkManager and SocketClient. Messages left undrained, or a bound
// changed in a test, are therefore not confined to the fixture object.
class ReceivePath : public ::testing::Test {
protected:
    // Stands for one socket read. OnReceive runs on the test's own thread, so what it unpacks is
    // queued when feed returns and what it throws reaches the test directly.
    void feed(const Bytes& bytes) { SocketClient::OnReceive(buffer_, bytes.data(), bytes.size()); }

    // Empties the queue in arrival order. An empty queue ends the loop without waiting, which is
    // enough because feed has finished queuing by then.
    static std::vector<Message> drain() {
        std::vector<Message> messages;
        while (auto m = NetworkManager::queues().mEvents.TryDequeue()) messages.push_back(std::move(*m));
        return messages;
    }

    // The bytes still waiting for the rest of their frame.
    Bytes waiting() { return buffer_.stream->ToArray(); }

    // Each message is logged at Debug level.
    testing_support::ScopedValue<std::atomic<LogLevel>> debugLines_{Log::LogLevel(), LogLevel::Debug};

    // Uses EXPECT so that one mismatch still lets the other fields be reported. Callers assert the
    // message count first, since indexing a vector that is too short would be undefined.
    static void expectMessage(const Message& m, std::int32_t packetId, const Record& record) {
        EXPECT_EQ(m.PacketId, packetId);
        EXPECT_EQ(m.ReqId, record.reqId);
        EXPECT_EQ(m.MsgName, record.name);
        EXPECT_EQ(m.Data, record.data);
    }

    // Carries an unfinished frame from one feed to the next. After a receive that throws it still
    // holds bytes, so tests that go on after a failure switch to another buffer.
    ByteBuffer buffer_;
};

// As a record this takes 18 bytes: 4 of length, 4 of request id, 2 of name count, 5 of name and 3
// of data. A plain frame adds 4 of length, 1 of flag and 4 of packet id, 27 in all.
const Record kLogin{7, "login", {1, 2, 3}};
const Record kChat{8, "chat", bytesOf("hello")};

TEST_F(ReceivePath, AFrameOverThreeReadsYieldsItsMessageOnlyAfterTheLast) {
    const Bytes frame = WireFormat::ServerFrame(42, {kLogin});
    // The first cut falls inside the four-byte length and the second, at 7, inside the packet id,
    // after the length and the flag. Neither a partial length nor a partial body may yield a
    // message.
    feed(slice(frame, 0, 2));
    feed(slice(frame, 2, 7));
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(waiting(), slice(frame, 0, 7));
    feed(slice(frame, 7, frame.size()));
    const auto messages = drain();
    ASSERT_EQ(messages.size(), 1u);
    expectMessage(messages[0], 42, kLogin);
    EXPECT_TRUE(waiting().empty());
}

TEST_F(ReceivePath, TwoFramesAndThreeBytesOfAThirdInOneRead) {
    const Bytes third = WireFormat::ServerFrame(3, {kChat});
    // Three bytes are one short of a length field, so the receiver can't yet know how long the
    // third frame is and has to keep them as they are.
    feed(concat({WireFormat::ServerFrame(1, {kLogin}), WireFormat::ServerFrame(2, {kChat}), slice(third, 0, 3)}));
    auto messages = drain();
    ASSERT_EQ(messages.size(), 2u);
    expectMessage(messages[0], 1, kLogin);
    expectMessage(messages[1], 2, kChat);
    EXPECT_EQ(waiting(), slice(third, 0, 3));
    feed(slice(third, 3, third.size()));
    messages = drain();
    ASSERT_EQ(messages.size(), 1u);
    expectMessage(messages[0], 3, kChat);
}

TEST_F(ReceivePath, AFailureAfterAWaitingFrameCompletedKeepsItsMessageAndEveryByte) {
    const Bytes first = WireFormat::ServerFrame(1, {kLogin});
    // A big-endian length of -1. The fifth byte matters: four bytes alone would just wait for
    // more, and nothing would be thrown.
    const Bytes negative{0xFF, 0xFF, 0xFF, 0xFF, 0};
    feed(slice(first, 0, 7));
    // This read ends the waiting frame, brings a whole second one and then the fault, so the
    // failure comes after the receiver has already worked through both the stored bytes and the
    // new ones.
    const Bytes read = concat({slice(first, 7, first.size()), WireFormat::ServerFrame(2, {kChat}), negative});
    EXPECT_THROW(feed(read), std::invalid_argument);
    const auto messages = drain();
    ASSERT_EQ(messages.size(), 2u) << "the frames before the fault are queued";
    expectMessage(messages[0], 1, kLogin);
    expectMessage(messages[1], 2, kChat);
    // On failure the buffer is not trimmed: the bytes of the two unpacked frames are still there,
    // although their messages are in the queue.
    EXPECT_EQ(waiting(), concat({slice(first, 0, 7), read})) << "as though the read had been appended whole";
}

TEST_F(ReceivePath, EveryRecordKeepsItsOwnNameAcrossRecordsAndReads) {
    // More distinct names than are kept decoded, each seen twice.
    std::vector<Record> records;
    for (int i = 0; i < 20; ++i) records.push_back({i, "name" + std::to_string(i), {static_cast<std::uint8_t>(i)}});
    const Bytes frame = WireFormat::ServerFrame(3, records);
    feed(frame);
    // The second pass cuts the same frame in half, so the names are met again in a frame that was
    // pieced together from two reads.
    feed(slice(frame, 0, frame.size() / 2));
    feed(slice(frame, frame.size() / 2, frame.size()));
    const auto messages = drain();
    ASSERT_EQ(messages.size(), 2 * records.size());
    // The frame went through twice, so the index wraps at 20: message 23 has to equal record 3.
    for (std::size_t i = 0; i < messages.size(); ++i) expectMessage(messages[i], 3, records[i % records.size()]);
}

TEST_F(ReceivePath, RecordsOfOneFrameShareItsPacketIdInOrder) {
    feed(WireFormat::ServerFrame(9, {kLogin, kChat}));
    const auto messages = drain();
    ASSERT_EQ(messages.size(), 2u);
    expectMessage(messages[0], 9, kLogin);
    expectMessage(messages[1], 9, kChat);
}

TEST_F(ReceivePath, ABodyWithOnlyThePacketIdQueuesNothing) {
    // The body is just the four-byte packet id, making a nine-byte frame. It is valid and must
    // leave the buffer even though no message comes of it.
    feed(WireFormat::ServerFrame(5, {}));
    EXPECT_TRUE(drain().empty());
    EXPECT_TRUE(waiting().empty());
}

TEST_F(ReceivePath, GzipFramesReadLikeTheirPlainBodyAndOtherFlagsArePlain) {
    // The third record is the smallest possible, with no name and no data, and its request id of
    // -1 shows that the field is read as signed.
    const std::vector<Record> records{kLogin, kChat, {-1, "", {}}};
    const Bytes body = WireFormat::Body(77, records);
    feed(WireFormat::RawFrame(0, body));
    const auto plain = drain();
    feed(WireFormat::RawFrame(1, WireFormat::Gzip(body)));
    const auto gzip = drain();
    // Flag 2 goes with an uncompressed body: a receiver that unzipped on any nonzero flag would
    // fail here.
    feed(WireFormat::RawFrame(2, body));
    const auto flagTwo = drain();
    for (const auto* messages : {&plain, &gzip, &flagTwo}) {
        ASSERT_EQ(messages->size(), records.size());
        for (std::size_t i = 0; i < records.size(); ++i) expectMessage((*messages)[i], 77, records[i]);
    }
}

TEST_F(ReceivePath, ShortRecordFieldsAreCutNotFailed) {
    // R larger than what is left: the record takes what there is.
    Bytes body = WireFormat::Body(1, {});
    const Bytes record = WireFormat::EncodeRecord({4, "abc", {9, 9}});
    Bytes longRecord = record;
    // Byte 3 is the low byte of the record length. The true length is 4 + 2 + 3 + 2 = 11, so it
    // becomes 61 with 11 bytes left in the frame.
    longRecord[3] = static_cast<std::uint8_t>(longRecord[3] + 50);
    // A name count past the record's end: the name is cut, the data empty.
    Bytes longName = WireFormat::EncodeRecord({5, "xy", {}});
    // Byte 9 is the low byte of the name count, after 4 bytes of length and 4 of request id. It
    // now claims 40 bytes where the record has the 2 of "xy".
    longName[9] = 40;
    // Each altered record gets a frame of its own, behind the four bytes of packet id 1 from the
    // empty body, so that cutting one can't affect the other.
    feed(WireFormat::RawFrame(0, concat({body, longName})));
    feed(WireFormat::RawFrame(0, concat({body, longRecord})));
    const auto messages = drain();
    ASSERT_EQ(messages.size(), 2u);
    expectMessage(messages[0], 1, {5, "xy", {}});
    expectMessage(messages[1], 1, {4, "abc", {9, 9}});
}

TEST_F(ReceivePath, NamesAreDecodedAsUtf8WithReplacement) {
    feed(WireFormat::ServerFrame(1, {{1, "\xE6\x97\xA5\xE6\x9C\xAC", {}}, {2, "a\xFF", {}}}));
    const auto messages = drain();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].MsgName, "\xE6\x97\xA5\xE6\x9C\xAC");
    // A lone 0xFF is never valid UTF-8. It turns into U+FFFD, the bytes EF BF BD, while the valid
    // "a" before it stays.
    EXPECT_EQ(messages[1].MsgName, "a\xEF\xBF\xBD");
}

TEST_F(ReceivePath, LengthFieldsZeroToFour) {
    // Four bytes alone always wait, whatever they say.
    feed({0, 0, 0, 0});
    EXPECT_EQ(waiting(), (Bytes{0, 0, 0, 0}));
    // A zero length fails once anything arrives behind it.
    EXPECT_THROW(feed({0}), EndOfStreamError);

    for (std::uint8_t length = 1; length <= 4; ++length) {
        // A failed receive leaves its bytes in the buffer, so a shared one would put the previous
        // length's bytes in front of this frame.
        ByteBuffer fresh;
        Bytes frame{0, 0, 0, length};
        // The frame is complete by its own length, so it can't just wait. Length 1 has room for
        // the flag alone, and length 4 for the flag and three of the packet id's four bytes.
        frame.resize(4 + length, 0);
        EXPECT_THROW(SocketClient::OnReceive(fresh, frame.data(), frame.size()), EndOfStreamError)
            << "length " << int(length);
    }
    // Five is the shortest frame: a flag and a packet id.
    ByteBuffer fresh;
    const Bytes shortest = WireFormat::RawFrame(0, {0, 0, 0, 1});
    SocketClient::OnReceive(fresh, shortest.data(), shortest.size());
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(fresh.stream->Length(), 0);
}

TEST_F(ReceivePath, MalformedFramesFailAndKeepWhatWasQueuedBefore) {
    const Bytes good = WireFormat::ServerFrame(1, {kLogin});
    const Bytes body = WireFormat::Body(2, {kChat});
    struct Case {
        const char* name;
        Bytes bad;
    };
    // Every bad frame but the first three and the two gzip cases opens with a whole kChat record,
    // which may be queued before the fault is met. In "record without a name count" the length of
    // 5 covers the request id and one byte, where the count needs two; 0xFFFFFFF0 is a record
    // length of -16.
    const std::vector<Case> cases = {
        {"negative frame length", {0x80, 0, 0, 0, 0}},
        {"minus one frame length", {0xFF, 0xFF, 0xFF, 0xFF, 0}},
        {"packet id cut short", WireFormat::RawFrame(0, {0, 0, 1})},
        {"record length cut short", WireFormat::RawFrame(0, concat({body, {0, 0}}))},
        {"negative record length", WireFormat::RawFrame(0, concat({body, {0xFF, 0xFF, 0xFF, 0xF0, 1, 2, 3, 4, 5, 6}}))},
        {"record without a name count", WireFormat::RawFrame(0, concat({body, {0, 0, 0, 5, 0, 0, 0, 1, 0}}))},
        {"record shorter than its request id", WireFormat::RawFrame(0, concat({body, {0, 0, 0, 2, 0, 0}}))},
        {"gzip flag over plain bytes", WireFormat::RawFrame(1, body)},
        {"truncated gzip", [&] {
             Bytes gz = WireFormat::Gzip(body);
             // A gzip stream ends with eight bytes of checksum and size, so losing three damages
             // the trailer while the compressed data is still whole.
             gz.erase(gz.end() - 3, gz.end());
             return WireFormat::RawFrame(1, gz);
         }()},
    };
    for (const Case& c : cases) {
        NetworkManager::CleanNetEvents();
        ByteBuffer fresh;
        // The good frame behind the fault acts as a probe: were it read, another message with
        // packet id 1 would turn up and fail the checks below.
        const Bytes stream = concat({good, c.bad, good});
        EXPECT_ANY_THROW(SocketClient::OnReceive(fresh, stream.data(), stream.size())) << c.name;
        const auto messages = drain();
        // The good frame before stays queued, and so does any whole record
        // before the fault; nothing after the fault is read.
        ASSERT_GE(messages.size(), 1u) << c.name;
        expectMessage(messages[0], 1, kLogin);
        for (std::size_t i = 1; i < messages.size(); ++i) expectMessage(messages[i], 2, kChat);
        // Two is the most there can be: the login of the good frame and one chat record from the
        // bad one.
        EXPECT_LE(messages.size(), 2u) << c.name;
    }
}

TEST_F(ReceivePath, GzipBodiesBeyondTheLimitFail) {
    SocketClient::state().bounds.MaxUnzippedFrameBytes = 4096;
    // The data size makes the body exactly 4096 bytes: 4 of packet id, 4 of record length, 6 of
    // request id and name count and 3 of name leave 4079. A body at the limit must still pass.
    const Bytes body = WireFormat::Body(3, {{1, "big", Bytes(4096 - 4 - 4 - 6 - 3, 0x5A)}});
    ASSERT_EQ(body.size(), 4096u);
    feed(WireFormat::RawFrame(1, WireFormat::Gzip(body)));
    EXPECT_EQ(drain().size(), 1u);

    Bytes larger = body;
    // One byte over the limit. As the start of a record length it would also be malformed, so
    // expecting length_error shows that the size is what stops it.
    larger.push_back(0);
    feed(WireFormat::ServerFrame(4, {kChat}));
    EXPECT_THROW(feed(WireFormat::RawFrame(1, WireFormat::Gzip(larger))), std::length_error);
    const auto messages = drain();
    ASSERT_EQ(messages.size(), 1u);
    expectMessage(messages[0], 4, kChat);
}

TEST_F(ReceivePath, AFrameOfMoreRecordsThanTheBoundFailsKeepingWhatWasQueued) {
    SocketClient::state().bounds.MaxFrameRecords = 3;
    for (const bool gzip : {false, true}) {
        SCOPED_TRACE(gzip ? "gzip" : "plain");
        // A buffer for each pass, because the first pass ends in a failure that leaves bytes
        // behind.
        ByteBuffer connection;
        const auto receive = [&](const Bytes& frame) { SocketClient::OnReceive(connection, frame.data(), frame.size()); };
        receive(WireFormat::ServerFrame(1, {kLogin, kChat, kChat}, gzip));  // at the bound
        EXPECT_EQ(drain().size(), 3u);

        receive(WireFormat::ServerFrame(2, {kLogin}));
        try {
            receive(WireFormat::ServerFrame(3, {kChat, kChat, kChat, kChat}, gzip));
            ADD_FAILURE() << "a frame of four records was unpacked";
        } catch (const std::length_error& e) {
            // Other limits throw length_error too, so the text is checked to make sure it was the
            // record bound that refused the frame.
            EXPECT_NE(std::string(e.what()).find("more than 3 records"), std::string::npos) << e.what();
        }
        const auto messages = drain();
        ASSERT_GE(messages.size(), 1u);
        expectMessage(messages[0], 2, kLogin);  // the frame before is not lost
        // One message from the frame before, plus at most the three records allowed before the
        // fourth breaks the bound.
        EXPECT_LE(messages.size(), 4u);
    }
}

TEST_F(ReceivePath, RecordsBeyondTheQueueBoundFailAndTheQueueKeepsItsMessages) {
    // The queue counts a message by a footprint worked out from its name and data sizes. Using
    // kChat throughout makes the messages cost the same, so the bound can be given as a number of
    // them.
    const std::size_t one = MessageFootprint::of(kChat.name.size(), kChat.data.size());
    SocketClient::state().bounds.MaxQueuedMessageBytes = 3 * one;
    feed(WireFormat::ServerFrame(1, {kChat, kChat}));
    EXPECT_EQ(NetworkManager::queues().mEvents.Bytes(), 2 * one);
    feed(WireFormat::ServerFrame(2, {kChat}));  // exactly full
    // The fourth message would bring the total to 4 * one against a bound of 3 * one. The count
    // below shows that the refusal removes nothing already queued.
    EXPECT_THROW(feed(WireFormat::ServerFrame(3, {kChat})), std::length_error);
    EXPECT_EQ(NetworkManager::queues().mEvents.Count(), 3u);

    // Delivered messages make room again.
    const auto messages = drain();
    ASSERT_EQ(messages.size(), 3u);
    expectMessage(messages[2], 2, kChat);
    EXPECT_EQ(NetworkManager::queues().mEvents.Bytes(), 0u);
    ByteBuffer next;  // the failed connection's bytes went with it
    // Three messages fill the bound exactly again, which works only if dequeuing gave back the
    // full footprint of the earlier ones.
    const Bytes frame = WireFormat::ServerFrame(4, {kChat, kChat, kChat});
    SocketClient::OnReceive(next, frame.data(), frame.size());
    EXPECT_EQ(drain().size(), 3u);
}

TEST_F(ReceivePath, TheBoundsComeFromTheBuildSettings) {
    ReceiveBounds& bounds = SocketClient::state().bounds;
    // Values unlike the defaults, so that the checks below pass only if LoadBounds really writes
    // both fields. The reference is to the live state, so its effect shows at once.
    bounds.MaxFrameRecords = 1;
    bounds.MaxQueuedMessageBytes = 1;
    SocketClient::LoadBounds();
    EXPECT_EQ(bounds.MaxFrameRecords, 65536u);
    EXPECT_EQ(bounds.MaxQueuedMessageBytes, std::size_t{256} << 20);

    BuildSettings::Set("MaxFrameRecords", "3");
    SocketClient::LoadBounds();
    EXPECT_EQ(bounds.MaxFrameRecords, 3u);
    // A valid new value waits beside the bad one. If LoadBounds stored settings as it parsed them,
    // MaxFrameRecords would become 4 instead of staying 3.
    BuildSettings::Set("MaxFrameRecords", "4");
    // Covers an empty text, zero, a sign, a leading blank, a trailing letter and a number too
    // large for 64 bits.
    for (const char* bad : {"", "0", "-1", " 5", "5k", "99999999999999999999999"}) {
        SCOPED_TRACE(bad);
        BuildSettings::Set("MaxQueuedMessageBytes", bad);
        try {
            SocketClient::LoadBounds();
            ADD_FAILURE() << "the setting was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("\"MaxQueuedMessageBytes\" must be a whole number"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(bounds.MaxFrameRecords, 3u) << "a bad setting sets neither bound";
        EXPECT_EQ(bounds.MaxQueuedMessageBytes, std::size_t{256} << 20);
    }
}

// The process's peak resident memory in KiB, since the last reset.
std::size_t peakMemoryKiB() {
    // The line has the form "VmHWM:  1234 kB". Dropping the six-character label leaves blanks,
    // which stoul skips, and it stops at the unit. Without such a line the result is 0, which the
    // caller must treat as not measured.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stoul(line.substr(6));
    return 0;
}

// Lowers the peak to what the process holds now (Linux 4.0 and later).
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

TEST_F(ReceivePath, AHostileGzipFrameOfTinyRecordsStaysWithinBoundedMemory) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer's shadow of every byte swamps the process's memory figures";
#endif
    // 60 MB of 10-byte records (length, request id, empty name, no data),
    // about 120 KB once compressed: six million messages if nothing bounds it.
    constexpr std::size_t kRecords = 6'000'000;
    // Declared outside the block so that the 60 MB body is destroyed before the measurement and
    // just the compressed frame stays.
    Bytes frame;
    {
        Bytes body{0, 0, 0, 7};
        body.reserve(4 + kRecords * 10);
        for (std::size_t i = 0; i < kRecords; ++i) body.insert(body.end(), {0, 0, 0, 6, 0, 0, 0, 1, 0, 0});
        frame = WireFormat::RawFrame(1, WireFormat::Gzip(body));
    }
    // The input has to be small, under 1 MiB, for the growth measured below to say something about
    // unpacking and not about the frame itself.
    ASSERT_LT(frame.size(), std::size_t{1} << 20);
    ASSERT_NE(peakMemoryKiB(), 0u) << "no VmHWM in /proc/self/status";

    // The reset comes after the frame is built and before the first reading. Otherwise the peak
    // from building the body would already be in the baseline and hide growth during the receive.
    resetPeakMemory();
    const std::size_t before = peakMemoryKiB();
    EXPECT_THROW(feed(frame), std::length_error);
    // Taken before the queue is cleaned, though a peak would not fall anyway. The difference is in
    // KiB, so dividing by 1024 gives MiB.
    const std::size_t grownMiB = (peakMemoryKiB() - before) / 1024;
    NetworkManager::CleanNetEvents();
    // The inflated body (60 MB) and at most one frame's worth of records.
    EXPECT_LT(grownMiB, 160u) << "the receive path grew by " << grownMiB << " MiB";
}

TEST_F(ReceivePath, ALargeFrameInManyReadsWaitsAtTheFrontOfTheBuffer) {
    Record record{11, "blob", Bytes(200000)};
    // Since 31 is odd, the pattern repeats only after 256 bytes. Reads are 1000 bytes, not a
    // multiple of 256, so a lost or repeated read would shift the pattern and show.
    for (std::size_t i = 0; i < record.data.size(); ++i) record.data[i] = static_cast<std::uint8_t>(i * 31);
    const std::vector<Bytes> frames{WireFormat::ServerFrame(1, {kLogin}), WireFormat::ServerFrame(2, {record}),
                                    WireFormat::ServerFrame(3, {kChat})};
    const Bytes stream = concat({frames[0], frames[1], frames[2]});
    // Offsets at which a frame ends, with 0 for the start: here 0, 27, 200050 and 200078.
    std::vector<std::size_t> boundaries{0};
    for (const Bytes& frame : frames) boundaries.push_back(boundaries.back() + frame.size());

    std::vector<Message> messages;
    for (std::size_t at = 0; at < stream.size();) {
        // The 200078 bytes go in as 200 reads of 1000 and a last one of 78.
        const std::size_t end = std::min<std::size_t>(at + 1000, stream.size());
        feed(slice(stream, at, end));
        at = end;
        for (Message& m : drain()) messages.push_back(std::move(m));
        // What waits is the stream from the end of the last whole frame.
        std::size_t done = 0;
        // Finds the last frame end not beyond what was fed. After the first read that is 27, so
        // 973 bytes wait; after read 200 it is still 27, with 199973 waiting.
        for (std::size_t b : boundaries)
            if (b <= end) done = b;
        ASSERT_EQ(waiting(), slice(stream, done, end)) << "after " << end << " bytes";
    }
    ASSERT_EQ(messages.size(), 3u);
    expectMessage(messages[0], 1, kLogin);
    expectMessage(messages[1], 2, record);
    expectMessage(messages[2], 3, kChat);
}

TEST_F(ReceivePath, EachMessageIsLoggedAtDebugLevel) {
    ASSERT_EQ(Log::LogLevel(), LogLevel::Debug);
    // The capture has to exist before the feed, because the line is logged while OnReceive runs.
    base::ConsoleCapture console;
    const Bytes frame = WireFormat::ServerFrame(9, {{5, "x", {1}}});
    feed(frame);
    // packetLen leaves out the four bytes of the length field: this frame has 21 bytes and is
    // logged with 17.
    EXPECT_EQ(console.count("OnReceivedMessage reqId: 5, msgName: x, packetId: 9, packetLen: " +
                            std::to_string(frame.size() - 4)),
              1u);
}

}  // namespace
}  // namespace KSFramework
