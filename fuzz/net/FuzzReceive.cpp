// FuzzReceive — receive path against the reference decoder, whole and split.
#include "FuzzReceive.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "base/World.h"
#include "net/ByteBuffer.h"
#include "net/NetworkManager.h"
#include "net/SocketClient.h"
#include "util/Util.h"

namespace netfuzz {

namespace {

using KSFramework::ByteBuffer;
using KSFramework::NetworkManager;
using KSFramework::SocketClient;

// Big-endian and sign-extended: FF FF FF FF gives -1, so callers can test a length for being
// negative. The caller must have checked that four bytes exist at `at`.
std::int64_t be32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
                                     static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3]);
}

// False when the frame is malformed; messages before the fault are kept.
bool referenceFrame(std::span<const std::uint8_t> frame, std::vector<ReceivedMessage>& out) {
    if (frame.empty()) return false;
    base::Bytes body(frame.begin() + 1, frame.end());
    if (frame[0] == 1) {
        try {
            body = KSFramework::Util::UnzipBytes(body, kFuzzUnzipLimit);
        } catch (const std::exception&) {
            return false;
        }
    }
    const std::span<const std::uint8_t> b(body);
    // A body of exactly four bytes is a valid frame that carries no messages.
    if (b.size() < 4) return false;
    const auto packetId = static_cast<std::int32_t>(be32(b, 0));
    std::size_t at = 4;
    while (at < b.size()) {
        if (b.size() - at < 4) return false;
        const std::int64_t length = be32(b, at);
        if (length < 0) return false;
        const std::size_t begin = at + 4;
        // A length that runs past the body is cut to what is left instead of failing: 100 declared
        // with 10 bytes remaining gives a 10-byte record.
        const std::size_t end = begin + std::min<std::size_t>(static_cast<std::size_t>(length), b.size() - begin);
        at = end;
        const auto record = b.subspan(begin, end - begin);
        if (record.size() < 6) return false;
        ReceivedMessage m;
        m.packetId = packetId;
        m.reqId = static_cast<std::int32_t>(be32(record, 0));
        // The name length is cut the same way. In a 10-byte record declaring a 300-byte name,
        // nameEnd is min(306, 10) = 10, so the name takes the last 4 bytes and the data is empty.
        const std::size_t nameEnd = std::min<std::size_t>(6 + (std::size_t{record[4]} << 8 | record[5]), record.size());
        m.name = ByteBuffer::DecodeUtf8(record.subspan(6, nameEnd - 6));
        m.data.assign(record.begin() + static_cast<std::ptrdiff_t>(nameEnd), record.end());
        out.push_back(std::move(m));
    }
    return true;
}

std::vector<ReceivedMessage> drainQueue() {
    std::vector<ReceivedMessage> messages;
    while (auto m = NetworkManager::queues().mEvents.TryDequeue())
        messages.push_back({m->PacketId, std::move(m->MsgName), m->ReqId, base::Bytes(m->Data.begin(), m->Data.end())});
    return messages;
}

// Feeds the reads in order to a fresh receive buffer of a fresh client world,
// as one connection's receive completions would, stopping at the first
// failure.
ReceiveOutcome receive(std::span<const std::uint8_t> stream, const std::vector<std::size_t>& reads) {
    base::World world;
    base::WorldScope scope(world);
    // The same limit the reference unzips with; with different ones, a large gzip frame could fail
    // on one side only and count as a mismatch.
    SocketClient::state().bounds.MaxUnzippedFrameBytes = kFuzzUnzipLimit;
    ByteBuffer buffer;
    ReceiveOutcome outcome;
    std::size_t at = 0;
    for (std::size_t size : reads) {
        try {
            SocketClient::OnReceive(buffer, stream.data() + at, size);
        } catch (const std::exception&) {
            // Messages queued before the failure are still drained below, matching the reference,
            // which keeps those decoded ahead of the fault.
            outcome.failed = true;
            break;
        }
        at += size;
    }
    outcome.messages = drainQueue();
    return outcome;
}

std::string describe(const std::string& what, const ReceiveOutcome& got, const ReceiveOutcome& want) {
    std::string text = what + ": " + std::to_string(got.messages.size()) + " messages" +
                       (got.failed ? " and a failure" : "") + ", the reference " +
                       std::to_string(want.messages.size()) + (want.failed ? " and a failure" : "");
    const std::size_t common = std::min(got.messages.size(), want.messages.size());
    // When the common prefix agrees, the difference lies in the counts or the failure flag, which
    // the text already gives.
    for (std::size_t i = 0; i < common; ++i)
        if (!(got.messages[i] == want.messages[i])) return text + "; first difference at message " + std::to_string(i);
    return text;
}

}  // namespace

ReceiveOutcome referenceReceive(std::span<const std::uint8_t> stream) {
    ReceiveOutcome outcome;
    std::size_t at = 0;
    // `at` never passes the end, so the subtraction cannot wrap. Four or fewer bytes left over
    // count as an unfinished frame, not a failure, so a bare length at the very end is not judged,
    // even a negative one.
    while (stream.size() - at > 4) {
        const std::int64_t length = be32(stream, at);
        if (length < 0) {
            outcome.failed = true;
            break;
        }
        // An incomplete last frame ends the decoding without a failure. The cast to unsigned
        // relies on the negative check before it.
        if (stream.size() - at - 4 < static_cast<std::uint64_t>(length)) break;
        const auto frame = stream.subspan(at + 4, static_cast<std::size_t>(length));
        at += 4 + static_cast<std::size_t>(length);
        if (!referenceFrame(frame, outcome.messages)) {
            outcome.failed = true;
            break;
        }
    }
    return outcome;
}

std::string fuzzReceive(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return "";
    // The first four bytes choose the read sizes and the rest is the stream. Setting the low bit
    // keeps the seed from being zero, a state xorshift never leaves.
    std::uint32_t seed = static_cast<std::uint32_t>(be32(std::span(data, 4), 0)) | 1u;
    const std::span<const std::uint8_t> stream(data + 4, size - 4);

    // Reads of 1 to 64 bytes, now and then a long one, from a xorshift of the seed.
    std::vector<std::size_t> reads;
    for (std::size_t left = stream.size(); left > 0;) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // Bits 8 to 11 are all zero for about one seed in sixteen, which allows up to 4096 bytes.
        // A state of 0x12345 has 3 there, so the size is 1 + 18 % 64 = 19. The added 1 guarantees
        // progress, and the cut to `left` makes the sizes add up to exactly the stream.
        const std::size_t want = (seed & 0xF00) == 0 ? 1 + (seed >> 12) % 4096 : 1 + (seed >> 12) % 64;
        reads.push_back(std::min(want, left));
        left -= reads.back();
    }

    const ReceiveOutcome want = referenceReceive(stream);
    // The single read is compared first, so a mismatch reported for the split reads means that the
    // result depends on where the reads were cut.
    const ReceiveOutcome whole = receive(stream, {stream.size()});
    if (!(whole == want)) return describe("in one read", whole, want);
    const ReceiveOutcome split = receive(stream, reads);
    if (!(split == want)) return describe("in " + std::to_string(reads.size()) + " reads", split, want);
    return "";
}

}  // namespace netfuzz
