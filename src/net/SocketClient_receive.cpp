// SocketClient — the receive path of the game protocol: cutting the byte
// stream into frames and unpacking frames into messages.  Touches no socket,
// so it can be fed bytes directly.
#include "net/SocketClient.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/BigEndian.h"
#include "base/Gzip.h"
#include "base/Log.h"
#include "net/BinaryReader.h"
#include "net/FrameCutter.h"
#include "net/NetworkManager.h"

namespace KSFramework {

namespace {

// Hands a read's messages to the queue.  A batch that grew large (a gzip
// frame of many records) lets its memory go rather than keep it for good.
void queue(std::vector<Message>& messages) {
    constexpr std::size_t kKeptCapacity = 4096;
    NetworkManager::AddEvents(messages);
    if (messages.capacity() > kKeptCapacity) std::vector<Message>().swap(messages);
}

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

void SocketClient::OnReceive(ByteBuffer& receiveBuffer, const std::uint8_t* bytes, std::size_t length) {
    // The messages of one read enter the queue together; the batch keeps its
    // capacity from read to read.  What was unpacked before a fault is
    // queued all the same.
    thread_local std::vector<Message> messages;
    try {
        CutFrames(receiveBuffer, bytes, length,
                  [](std::span<const std::uint8_t> frame) { OnReceivedMessage(frame, messages); });
    } catch (...) {
        queue(messages);
        throw;
    }
    queue(messages);
}

void SocketClient::OnReceivedMessage(std::span<const std::uint8_t> frame, std::vector<Message>& messages) {
    if (frame.empty()) endOfStream(1, 0);
    const std::uint8_t flag = frame[0];
    const std::span<const std::uint8_t> rest = frame.subspan(1);
    base::Bytes inflated;
    std::span<const std::uint8_t> body = rest;
    if (flag == 1) {
        inflated = base::gunzip(base::Bytes(rest.begin(), rest.end()), MaxUnzippedFrameBytes.load());
        body = inflated;
    }

    BodyReader reader(body);
    const std::int32_t packetId = reader.int32();
    while (!reader.atEnd()) {
        const std::int32_t recordLength = reader.int32();
        if (recordLength < 0) throw std::invalid_argument("negative record length " + std::to_string(recordLength));
        BodyReader record(reader.take(static_cast<std::size_t>(recordLength)));
        const std::int32_t reqId = record.int32();
        const std::uint16_t nameLength = record.uint16();
        std::string msgName = ByteBuffer::DecodeUtf8(record.take(nameLength));
        const std::span<const std::uint8_t> data = record.rest();
        Log::Debug("OnReceivedMessage reqId: {0}, msgName: {1}, packetId: {2}, packetLen: {3}", reqId, msgName,
                   packetId, frame.size());
        messages.emplace_back(packetId, std::move(msgName), reqId, base::Bytes(data.begin(), data.end()));
    }
}

}  // namespace KSFramework
