// SocketClient — the receive path of the game protocol: cutting the byte
// stream into frames and unpacking frames into messages.  Touches no socket,
// so it can be fed bytes directly.
#include "net/SocketClient.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/BigEndian.h"
#include "base/BuildSettings.h"
#include "base/Gzip.h"
#include "base/Log.h"
#include "base/Text.h"
#include "net/BinaryReader.h"
#include "net/FrameCutter.h"
#include "net/NetworkManager.h"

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

// The messages of one read on their way to the queue.  Their payloads are
// ranges of a shared block: the read's block, into which the payloads of
// frames that end with the read are copied one after another (the read's
// length bounds them, so it never moves), the waited frame's own bytes, or
// a gzip frame's inflated body.
struct SocketClient::ReadBatch {
    // The decoded name, decoded once per distinct name: a read's records
    // mostly repeat a few names.
    const std::string& name(std::span<const std::uint8_t> raw) {
        constexpr std::size_t kKeptNames = 16;
        if (last < names.size() && std::ranges::equal(names[last].first, raw)) return names[last].second;
        for (last = 0; last < names.size(); ++last)
            if (std::ranges::equal(names[last].first, raw)) return names[last].second;
        std::string decoded = ByteBuffer::DecodeUtf8(raw);
        if (names.size() == kKeptNames) {
            scratch = std::move(decoded);
            return scratch;
        }
        names.emplace_back(base::Bytes(raw.begin(), raw.end()), std::move(decoded));
        return names.back().second;
    }

    // `data` copied to the end of the read's block, made on the first copy.
    engine::SharedBytes keep(std::span<const std::uint8_t> data) {
        if (!block) {
            block = std::make_shared<base::Bytes>();
            block->reserve(readLength);
        }
        const std::size_t offset = block->size();
        block->insert(block->end(), data.begin(), data.end());
        return engine::SharedBytes(block, offset, data.size());
    }

    // Queues the messages, in order, in one step.
    void queue() {
        constexpr std::size_t kKeptCapacity = 4096;
        NetworkManager::AddEvents(messages);
        bytes = 0;
        block.reset();
        waited.reset();
        // A batch that grew large (a gzip frame of many records) lets its
        // memory go rather than keep it for good.
        if (messages.capacity() > kKeptCapacity) std::vector<Message>().swap(messages);
    }

    std::vector<Message> messages;
    // What the messages will hold in the queue (MessageFootprint).
    std::size_t bytes = 0;
    std::size_t readLength = 0;
    std::shared_ptr<base::Bytes> block;
    std::shared_ptr<const base::Bytes> waited;
    std::vector<std::pair<base::Bytes, std::string>> names;
    std::size_t last = 0;
    std::string scratch;
};

void SocketClient::LoadBounds() {
    const auto bound = [](std::string_view key) {
        const std::string& text = BuildSettings::Get(key);
        std::size_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0)
            throw std::invalid_argument("build setting \"" + std::string(key) +
                                        "\" must be a whole number above 0, not " + base::quoted(text));
        return value;
    };
    MaxFrameRecords = bound("MaxFrameRecords");
    MaxQueuedMessageBytes = bound("MaxQueuedMessageBytes");
}

void SocketClient::CheckQueueRoom(std::size_t waiting, std::size_t footprint, std::size_t maxBytes) {
    if (footprint > maxBytes || waiting > maxBytes - footprint)
        throw std::length_error("the messages waiting for the game would exceed " + std::to_string(maxBytes) +
                                " bytes");
}

void SocketClient::OnReceive(ByteBuffer& receiveBuffer, const std::uint8_t* bytes, std::size_t length) {
    // The messages of one read enter the queue together; the batch keeps its
    // capacity from read to read.  What was unpacked before a fault is
    // queued all the same.
    thread_local ReadBatch batch;
    batch.readLength = length;
    try {
        CutFrames(
            receiveBuffer, bytes, length,
            [](std::span<const std::uint8_t> frame, bool waited) { OnReceivedMessage(frame, waited, batch); },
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
    // The block the payloads stay in, when they need no copy.
    std::shared_ptr<const base::Bytes> home = waited ? batch.waited : nullptr;
    std::span<const std::uint8_t> body = rest;
    if (flag == 1) {
        home = std::make_shared<const base::Bytes>(
            base::gunzip(base::Bytes(rest.begin(), rest.end()), MaxUnzippedFrameBytes.load()));
        body = *home;
    }

    const std::size_t maxRecords = MaxFrameRecords.load();
    const std::size_t maxBytes = MaxQueuedMessageBytes.load();
    const std::size_t queuedBytes = NetworkManager::mEvents.Bytes();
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
        const std::string& msgName = batch.name(record.take(nameLength));
        const std::span<const std::uint8_t> data = record.rest();
        const std::size_t footprint = MessageFootprint::of(msgName.size(), data.size());
        CheckQueueRoom(queuedBytes + batch.bytes, footprint, maxBytes);
        if (logged)
            Log::Debug("OnReceivedMessage reqId: {0}, msgName: {1}, packetId: {2}, packetLen: {3}", reqId, msgName,
                       packetId, frame.size());
        batch.messages.emplace_back(
            packetId, msgName, reqId,
            home ? engine::SharedBytes(home, static_cast<std::size_t>(data.data() - home->data()), data.size())
                 : batch.keep(data));
        batch.bytes += footprint;
    }
}

}  // namespace KSFramework
