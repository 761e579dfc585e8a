// SocketClient — the receive path of the game protocol: cutting the byte
// stream into frames and unpacking frames into messages.  Touches no socket,
// so it can be fed bytes directly.
#include "net/SocketClient.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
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

// Whether `a` and `b` hold the same bytes; compared in words, since names
// are short and compared once per record.
bool sameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    if (a.size() != b.size()) return false;
    std::size_t at = 0;
    for (; a.size() - at >= 8; at += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + at, 8);
        std::memcpy(&y, b.data() + at, 8);
        if (x != y) return false;
    }
    for (; at < a.size(); ++at)
        if (a[at] != b[at]) return false;
    return true;
}

}  // namespace

// The messages of one read on their way to the queue.  Their payloads are
// ranges of shared blocks: a copy of a run of whole frames of the read
// (made in one copy when the run's first frame is unpacked), the waited
// frame's own bytes, or a gzip frame's inflated body.
struct SocketClient::ReadBatch {
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // A decoded name, and its index among the batch's names once a record
    // of the read uses it.
    struct Name {
        base::Bytes raw;
        std::string decoded;
        std::uint32_t index;
    };

    // Where a frame's payloads lie: in messages' block `block`, at their
    // distance from `origin`.
    struct Home {
        std::uint32_t block;
        const std::uint8_t* origin;
    };

    // Starts the batch of a read of `length` bytes at `bytes`.
    void begin(const std::uint8_t* bytes, std::size_t length) {
        readBegin = bytes;
        readEnd = bytes + length;
        queuedBytes.reset();
    }

    // The undelivered messages' bytes with those of the read so far: the
    // queue's part is read once per read, at its first record.
    std::size_t waiting() {
        if (!queuedBytes) queuedBytes = NetworkManager::mEvents.Bytes();
        return *queuedBytes + bytes;
    }

    // The index of the decoded name: a read's records mostly repeat a few
    // names, so the names are decoded once and kept from read to read.
    std::uint32_t name(std::span<const std::uint8_t> raw) {
        if (last < names.size() && names[last].index != kNone && sameBytes(names[last].raw, raw))
            return names[last].index;
        return findName(raw);
    }

    [[gnu::noinline]] std::uint32_t findName(std::span<const std::uint8_t> raw) {
        constexpr std::size_t kKeptNames = 16;
        last = 0;
        while (last < names.size() && !sameBytes(names[last].raw, raw)) ++last;
        if (last == names.size()) {
            std::string decoded = ByteBuffer::DecodeUtf8(raw);
            if (names.size() == kKeptNames) return messages.AddName(std::move(decoded));
            names.push_back({base::Bytes(raw.begin(), raw.end()), std::move(decoded), kNone});
        }
        Name& name = names[last];
        if (name.index == kNone) name.index = messages.AddName(name.decoded);
        return name.index;
    }

    // The home of a frame that needs a copy: the run it lies in, or a new
    // run from it over the whole frames that follow it in the read.  A
    // frame cut from the receive buffer is a run of its own.
    Home run(std::span<const std::uint8_t> frame) {
        const std::less<const std::uint8_t*> before;
        const std::uint8_t* end = frame.data() + frame.size();
        if (runBlock != kNone && !before(frame.data(), runBegin) && !before(runEnd, end)) return {runBlock, runBegin};
        std::size_t frames = 1;
        if (!before(frame.data(), readBegin) && !before(readEnd, end)) {
            while (readEnd - end > 4) {
                const std::int32_t length = base::loadBigEndian<std::int32_t>(end);
                if (length < 0 || readEnd - end - 4 < length) break;
                end += 4 + static_cast<std::size_t>(length);
                ++frames;
            }
        }
        runBegin = frame.data();
        runEnd = end;
        runBlock = messages.AddBlock(engine::SharedBytes::copyOf({runBegin, runEnd}));
        messages.Reserve(frames);
        return {runBlock, runBegin};
    }

    // The home of the frame that waited for this read.
    Home waitedFrame() {
        if (waitedBlock == kNone) waitedBlock = messages.AddBlock(waited);
        return {waitedBlock, waited.data()};
    }

    // Queues the messages, in order, in one step.
    void queue() {
        if (!messages.Empty()) NetworkManager::AddEvents(messages);
        messages.Clear();
        bytes = 0;
        for (Name& name : names) name.index = kNone;
        runBlock = kNone;
        waitedBlock = kNone;
        waited = {};
    }

    MessageBatch messages;
    // The undelivered messages' bytes at the read's first record, and what
    // the messages of the read will add (MessageFootprint).
    std::optional<std::size_t> queuedBytes;
    std::size_t bytes = 0;
    const std::uint8_t* readBegin = nullptr;
    const std::uint8_t* readEnd = nullptr;
    // The run of whole frames copied last.
    const std::uint8_t* runBegin = nullptr;
    const std::uint8_t* runEnd = nullptr;
    std::uint32_t runBlock = kNone;
    engine::SharedBytes waited;
    std::uint32_t waitedBlock = kNone;
    std::vector<Name> names;
    std::size_t last = 0;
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

void SocketClient::queueFull(std::size_t maxBytes) {
    throw std::length_error("the messages waiting for the game would exceed " + std::to_string(maxBytes) + " bytes");
}

void SocketClient::OnReceive(ByteBuffer& receiveBuffer, const std::uint8_t* bytes, std::size_t length) {
    // The messages of one read enter the queue together, as one batch.  What
    // was unpacked before a fault is queued all the same.
    thread_local ReadBatch batch;
    batch.begin(bytes, length);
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
    std::span<const std::uint8_t> body = rest;
    ReadBatch::Home home{};
    if (flag == 1) {
        engine::SharedBytes inflated(base::gunzip(base::Bytes(rest.begin(), rest.end()), MaxUnzippedFrameBytes.load()));
        body = inflated.span();
        home = {batch.messages.AddBlock(std::move(inflated)), body.data()};
    } else {
        home = waited ? batch.waitedFrame() : batch.run(frame);
    }

    const std::size_t maxRecords = MaxFrameRecords.load();
    const std::size_t maxBytes = MaxQueuedMessageBytes.load();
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
