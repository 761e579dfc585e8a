// FuzzReceiveTest — a few thousand seeded random streams through the receive
// path: well-formed frame sequences, mutated ones and plain noise, each cut
// into random reads and checked against the reference decoder.
#include "FuzzReceive.h"

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WireFormat.h"
#include "net/ByteBuffer.h"

namespace netfuzz {

void PrintTo(const ReceivedMessage& m, std::ostream* os) {
    *os << "{packet " << m.packetId << ", \"" << m.name << "\", req " << m.reqId << ", " << m.data.size() << " bytes}";
}

namespace {

using base::Bytes;
using gameserver::Record;
using gameserver::WireFormat;

class StreamGenerator {
public:
    explicit StreamGenerator(std::uint32_t seed) : random_(seed) {}

    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

    Bytes noise(std::size_t size) {
        Bytes b(size);
        for (auto& byte : b) byte = static_cast<std::uint8_t>(below(256));
        return b;
    }

    Record record() {
        static const std::vector<std::string> names{"", "a", "login", "\xE5\x90\x8D", "bad\xFF", std::string(300, 'n')};
        return {static_cast<std::int32_t>(random_()), names[below(names.size())], noise(below(4) == 0 ? below(3000) : below(40))};
    }

    // Frames as a server sends them, with the messages they carry.
    Bytes frames(std::vector<ReceivedMessage>& expected) {
        Bytes stream;
        for (std::size_t f = 0, n = 1 + below(6); f < n; ++f) {
            const auto packetId = static_cast<std::int32_t>(random_());
            std::vector<Record> records(below(4));
            for (Record& r : records) {
                r = record();
                const auto* name = reinterpret_cast<const std::uint8_t*>(r.name.data());
                expected.push_back({packetId, KSFramework::ByteBuffer::DecodeUtf8({name, r.name.size()}), r.reqId, r.data});
            }
            const std::size_t kind = below(3);
            const Bytes body = WireFormat::Body(packetId, records);
            const Bytes frame = kind == 0   ? WireFormat::RawFrame(1, WireFormat::Gzip(body))
                                : kind == 1 ? WireFormat::RawFrame(0, body)
                                            : WireFormat::RawFrame(static_cast<std::uint8_t>(2 + below(254)), body);
            stream.insert(stream.end(), frame.begin(), frame.end());
        }
        return stream;
    }

    // Breaks a stream the ways a broken or hostile server would.
    void mutate(Bytes& stream) {
        if (stream.empty()) return;
        switch (below(5)) {
        case 0: stream[below(stream.size())] ^= static_cast<std::uint8_t>(1 + below(255)); break;
        case 1: stream.resize(below(stream.size())); break;
        case 2: {
            const Bytes junk = noise(1 + below(16));
            stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(below(stream.size())), junk.begin(), junk.end());
            break;
        }
        case 3: {
            // A length field of an edge value where some frame starts.
            static const std::vector<Bytes> lengths{{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 4}, {0xFF, 0xFF, 0xFF, 0xFF},
                                                    {0x80, 0, 0, 0}, {0x7F, 0xFF, 0xFF, 0xFF}};
            const Bytes& l = lengths[below(lengths.size())];
            std::copy(l.begin(), l.end(), stream.begin());
            break;
        }
        default: stream = noise(below(64)); break;
        }
    }

    // A read plan seed in front of the stream: the fuzz input format.
    Bytes input(const Bytes& stream) {
        Bytes in = noise(4);
        in.insert(in.end(), stream.begin(), stream.end());
        return in;
    }

private:
    std::mt19937 random_;
};

TEST(FuzzReceive, WellFormedStreamsMatchTheirFramesInAnySplit) {
    StreamGenerator gen(20240611);
    for (int i = 0; i < 1000; ++i) {
        std::vector<ReceivedMessage> expected;
        const Bytes stream = gen.frames(expected);
        const ReceiveOutcome reference = referenceReceive(stream);
        ASSERT_FALSE(reference.failed) << "stream " << i;
        ASSERT_EQ(reference.messages, expected) << "stream " << i;
        const Bytes in = gen.input(stream);
        ASSERT_EQ(fuzzReceive(in.data(), in.size()), "") << "stream " << i;
    }
}

TEST(FuzzReceive, BrokenStreamsFailLikeTheReferenceAndKeepEarlierMessages) {
    StreamGenerator gen(7);
    int failures = 0;
    for (int i = 0; i < 3000; ++i) {
        std::vector<ReceivedMessage> ignored;
        Bytes stream = gen.frames(ignored);
        gen.mutate(stream);
        failures += referenceReceive(stream).failed;
        const Bytes in = gen.input(stream);
        ASSERT_EQ(fuzzReceive(in.data(), in.size()), "") << "stream " << i;
    }
    // The mutations must reach the failure row often, or they test little.
    EXPECT_GT(failures, 600);
}

}  // namespace
}  // namespace netfuzz
