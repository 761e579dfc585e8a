// ReadBatch — the messages of one socket read on their way to a client
// world's queue, and what one byte stream keeps from read to read: the
// queue it feeds, the bounds it keeps and the names it decoded.  Every
// connection has its own (StateObject); so has a world, for bytes fed to
// its receive path directly (SocketClient::OnReceive).
//
// The payloads are ranges of shared blocks: a copy of a run of whole frames
// of the read (made in one copy when the run's first frame is unpacked),
// the waited frame's own bytes, or a gzip frame's inflated body.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/BigEndian.h"
#include "base/Bytes.h"
#include "net/ByteBuffer.h"
#include "net/MessageBatch.h"
#include "net/NetQueues.h"
#include "net/ReceiveBounds.h"

namespace KSFramework {

struct ReadBatch {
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

    ReadBatch(std::shared_ptr<NetQueues> queues, ReceiveBounds bounds)
        : queues(std::move(queues)), bounds(bounds) {}

    // Starts the batch of a read of `length` bytes at `bytes`.
    void begin(const std::uint8_t* bytes, std::size_t length) {
        readBegin = bytes;
        readEnd = bytes + length;
        queuedBytes.reset();
    }

    // The undelivered messages' bytes with those of the read so far: the
    // queue's part is read once per read, at its first record.
    std::size_t waiting() {
        if (!queuedBytes) queuedBytes = queues->mEvents.Bytes();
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
        if (!messages.Empty()) queues->AddEvents(messages);
        messages.Clear();
        bytes = 0;
        for (Name& name : names) name.index = kNone;
        runBlock = kNone;
        waitedBlock = kNone;
        waited = {};
    }

    // Whether `a` and `b` hold the same bytes; compared in words, since
    // names are short and compared once per record.
    static bool sameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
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

    const std::shared_ptr<NetQueues> queues;
    ReceiveBounds bounds;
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

}  // namespace KSFramework
