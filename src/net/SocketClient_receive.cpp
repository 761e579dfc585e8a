// SocketClient — the receive path of the game protocol: cutting the byte
// stream into frames and unpacking frames into messages.  Touches no socket,
// so it can be fed bytes directly.
#include "net/SocketClient.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/BigEndian.h"
#include "base/BuildSettings.h"
#include "base/Gzip.h"
#include "base/Log.h"
#include "base/Text.h"
#include "net/BinaryReader.h"
#include "net/FrameCutter.h"
#include "net/ReadBatch.h"

namespace KSFramework {

namespace {

[[noreturn, gnu::cold, gnu::noinline]] void endOfStream(std::size_t needed, std::size_t left) {
    throw EndOfStreamError("unable to read beyond the end of the stream: needed " + std::to_string(needed) +
                           " bytes, " + std::to_string(left) + " left");
}

// Big-endian reads over a frame that is only looked at, never copied whole.
class BodyReader {
public:
    explicit BodyReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool atEnd() const { return position_ >= bytes_.size(); }

    std::int32_t int32() { return base::loadBigEndian<std::int32_t>(need(4)); }

    std::uint16_t uint16() { return base::loadBigEndian<std::uint16_t>(need(2)); }

    // Up to `count` bytes: fewer when the bytes end first.
    std::span<const std::uint8_t> take(std::size_t count) {
        const std::size_t n = std::min(count, bytes_.size() - position_);
        const auto part = bytes_.subspan(position_, n);
        position_ += n;
        return part;
    }

    std::span<const std::uint8_t> rest() { return take(bytes_.size() - position_); }

private:
    const std::uint8_t* need(std::size_t count) {
        if (bytes_.size() - position_ < count) endOfStream(count, bytes_.size() - position_);
        const std::uint8_t* p = bytes_.data() + position_;
        position_ += count;
        return p;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace

void SocketClient::LoadBounds() {
    // Both read before either is set: a bad setting changes nothing.
    const std::size_t records = BuildSettings::GetBound("MaxFrameRecords");
    const std::size_t bytes = BuildSettings::GetBound("MaxQueuedMessageBytes");
    ReceiveBounds& bounds = state().bounds;
    bounds.MaxFrameRecords = records;
    bounds.MaxQueuedMessageBytes = bytes;
}

void SocketClient::queueFull(std::size_t maxBytes) {
    throw std::length_error("the messages waiting for the game would exceed " + std::to_string(maxBytes) + " bytes");
}

void SocketClient::OnReceive(ByteBuffer& receiveBuffer, const std::uint8_t* bytes, std::size_t length) {
    State& world = state();
    world.batch.bounds = world.bounds;
    receive(world.batch, receiveBuffer, bytes, length);
}

void SocketClient::receive(ReadBatch& batch, ByteBuffer& receiveBuffer, const std::uint8_t* bytes,
                           std::size_t length) {
    // The messages of one read enter the queue together, as one batch.  What
    // was unpacked before a fault is queued all the same.
    batch.begin(bytes, length);
    try {
        CutFrames(
            receiveBuffer, bytes, length,
            [&batch](std::span<const std::uint8_t> frame, bool waited) { OnReceivedMessage(frame, waited, batch); },
            batch.waited);
    } catch (...) {
        batch.queue();
        throw;
    }
    batch.queue();
}

void SocketClient::OnReceivedMessage(std::span<const std::uint8_t> frame, bool waited, ReadBatch& batch) {
    if (frame.empty()) endOfStream(1, 0);
    const std::uint8_t flag = frame[0];
    const std::span<const std::uint8_t> rest = frame.subspan(1);
    std::span<const std::uint8_t> body = rest;
    ReadBatch::Home home{};
    if (flag == 1) {
        engine::SharedBytes inflated(
            base::gunzip(base::Bytes(rest.begin(), rest.end()), batch.bounds.MaxUnzippedFrameBytes));
        body = inflated.span();
        home = {batch.messages.AddBlock(std::move(inflated)), body.data()};
    } else {
        home = waited ? batch.waitedFrame() : batch.run(frame);
    }

    const std::size_t maxRecords = batch.bounds.MaxFrameRecords;
    const std::size_t maxBytes = batch.bounds.MaxQueuedMessageBytes;
    // Read once: the threshold does not change under one frame, and a
    // dropped line then costs nothing per record.
    const bool logged = Log::enabled(LogLevel::Debug);
    BodyReader reader(body);
    const std::int32_t packetId = reader.int32();
    for (std::size_t records = 0; !reader.atEnd(); ++records) {
        if (records == maxRecords)
            throw std::length_error("the frame of packet " + std::to_string(packetId) + " carries more than " +
                                    std::to_string(maxRecords) + " records");
        const std::int32_t recordLength = reader.int32();
        if (recordLength < 0) throw std::invalid_argument("negative record length " + std::to_string(recordLength));
        BodyReader record(reader.take(static_cast<std::size_t>(recordLength)));
        const std::int32_t reqId = record.int32();
        const std::uint16_t nameLength = record.uint16();
        const std::uint32_t name = batch.name(record.take(nameLength));
        const std::string& msgName = batch.messages.Name(name);
        const std::span<const std::uint8_t> data = record.rest();
        const std::size_t footprint = MessageFootprint::of(msgName.size(), data.size());
        CheckQueueRoom(batch.waiting(), footprint, maxBytes);
        if (logged)
            Log::Debug("OnReceivedMessage reqId: {0}, msgName: {1}, packetId: {2}, packetLen: {3}", reqId, msgName,
                       packetId, frame.size());
        batch.messages.Add(packetId, name, reqId, home.block, static_cast<std::size_t>(data.data() - home.origin),
                           data.size());
        batch.bytes += footprint;
    }
}

}  // namespace KSFramework
