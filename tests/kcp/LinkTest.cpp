// LinkTest — the KCP link on real UDP sockets on loopback: connect, the
// send window, polling reads that acknowledge at once, dropped datagrams,
// close.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include "KcpGameServer.h"
#include "WireFormat.h"
#include "platform/kcp/Link.h"
#include "platform/kcp/Segment.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Drives `link` until `count` bytes have been read or five seconds pass.
Bytes readBytes(kcp::Link& link, std::size_t count) {
    // May return more than `count`, because a read is appended whole. After the deadline it
    // returns what has arrived, so the caller's comparison fails instead of the test hanging.
    Bytes got;
    std::uint8_t buffer[8192];
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
        // Called on each pass because the link has no other driver here: its timers run only when
        // the test calls it.
        link.update();
        const int n = link.receive(buffer);
        if (n > 0) got.insert(got.end(), buffer, buffer + n);
        else std::this_thread::sleep_for(1ms);
    }
    return got;
}

// A bare UDP socket on 127.0.0.1 that plays the peer by hand.
class RawPeer {
public:
    // Port 0 lets the system choose a free port, which port() then reads back from the socket.
    RawPeer() : socket_(io_, asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {}
    std::uint16_t port() const { return socket_.local_endpoint().port(); }
    // The next datagram within two seconds; learns where the link is.
    Bytes receive() {
        // A blocking read could wait forever; polling without blocking is what makes the deadline
        // work.
        socket_.non_blocking(true);
        // Larger than any UDP payload, so a datagram is never cut short.
        Bytes buffer(65536);
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < deadline) {
            asio::error_code error;
            const std::size_t n = socket_.receive_from(asio::buffer(buffer), link_, 0, error);
            if (!error) return Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
            std::this_thread::sleep_for(1ms);
        }
        // An empty result means the time ran out.
        return {};
    }
    void send(const Bytes& datagram, const asio::ip::udp::endpoint& to) { socket_.send_to(asio::buffer(datagram), to); }

private:
    // Declared before the socket, which is built on it and must be destroyed first.
    asio::io_context io_;
    asio::ip::udp::socket socket_;
    asio::ip::udp::endpoint link_;
};

TEST(Link, WithoutASocketEveryOperationRefuses) {
    kcp::Link link;
    EXPECT_FALSE(link.hasSocket());
    EXPECT_FALSE(link.connected());
    EXPECT_LT(link.send(Bytes{1}), 0);
    std::uint8_t buffer[16];
    EXPECT_LT(link.receive(buffer), 0);
    EXPECT_NO_THROW(link.update());
    // Bad addresses are refused before a socket is opened, which the last check of this test
    // confirms.
    EXPECT_THROW(link.connect("not-an-address", 1000), std::invalid_argument);
    EXPECT_THROW(link.connect("127.0.0.256", 1000), std::invalid_argument);
    EXPECT_FALSE(link.hasSocket());
}

TEST(Link, ConversationIdsAreRandomWithinRange) {
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 40; ++i) {
        kcp::Link link;
        link.connect("127.0.0.1", 9);
        // True straight after connect, with no reply from the other side: connecting involves no
        // handshake.
        EXPECT_TRUE(link.connected());
        EXPECT_GE(link.conversation(), 1u);
        EXPECT_LE(link.conversation(), 0x7FFFFFFEu);
        seen.insert(link.conversation());
    }
    // Forty draws from about two billion values practically never collide; the margin keeps the
    // test from failing by chance.
    EXPECT_GT(seen.size(), 30u);
}

TEST(Link, EchoesThroughTheServerOverBothFamilies) {
    for (const char* address : {"127.0.0.1", "::1"}) {
        gameserver::KcpGameServer server({address, 0, true, 3});
        kcp::Link link;
        link.connect(address, server.port());
        // 3000 bytes of content need three segments, so the echo also covers cutting and
        // reassembly in both directions.
        const gameserver::Record record{7, "hello", Bytes(3000, 0x5A)};
        ASSERT_GT(link.send(gameserver::WireFormat::ClientFrame(record)), 0);
        const Bytes expected = gameserver::WireFormat::KcpServerFrame(3, record);
        EXPECT_EQ(readBytes(link, expected.size()), expected) << address;
        EXPECT_EQ(server.conversations(), std::vector<std::uint32_t>{link.conversation()}) << address;
    }
}

TEST(Link, RefusesSendsOnceTheSendWindowIsFull) {
    // Its socket is open but never read, so no acknowledgement comes back and the window cannot
    // move.
    RawPeer silent;
    kcp::Link link;
    link.connect("127.0.0.1", silent.port());
    for (int i = 0; i < 32; ++i) ASSERT_EQ(link.send(Bytes(10, 1)), 10) << i;
    // Zero means the window is full and the caller may try again later. That differs from the
    // negative result without a socket.
    EXPECT_EQ(link.send(Bytes(10, 1)), 0);
    EXPECT_EQ(link.waitingSegments(), 32u);
    // The size is checked even while the window is full: this throws instead of returning 0, since
    // a message of 33 fragments would not fit later either.
    EXPECT_THROW(link.send(Bytes(32 * 1376 + 1, 1)), std::length_error);
}

TEST(Link, DropsAndCountsMalformedDatagramsAndAcknowledgesGoodOnesAtOnce) {
    RawPeer peer;
    kcp::Link link;
    link.connect("127.0.0.1", peer.port());
    link.send(Bytes{0});  // lets the peer learn the link's address
    ASSERT_FALSE(peer.receive().empty());
    const auto to = link.localEndpoint();

    kcp::SegmentHeader push;
    push.conv = link.conversation();
    push.wnd = 32;
    push.len = 3;
    push.ts = 77;
    Bytes good;
    kcp::appendSegment(good, push, Bytes{1, 2, 3});
    Bytes foreign = good;
    // The conversation number comes first in little-endian order, so flipping this byte is enough
    // to make it another conversation.
    foreign[0] ^= 0xFF;
    peer.send(foreign, to);
    // 20 bytes are less than a header; the datagram after it has a full header that promises 3
    // bytes but carries 2.
    peer.send(Bytes(good.begin(), good.begin() + 20), to);
    peer.send(Bytes(good.begin(), good.end() - 1), to);
    // Sent last, so once its 3 bytes have been read the three bad datagrams ahead of it have been
    // counted.
    peer.send(good, to);

    EXPECT_EQ(readBytes(link, 3), (Bytes{1, 2, 3}));
    EXPECT_EQ(link.droppedDatagrams(), 3u);

    // The acknowledgement left inside receive(), without waiting for update().
    const Bytes ack = peer.receive();
    std::size_t offset = 0;
    bool acked = false;
    // The acknowledgement may share its datagram with other segments, so all of them are searched.
    while (offset < ack.size()) {
        const auto parsed = kcp::parseSegment(ack, offset);
        ASSERT_TRUE(parsed.segment);
        if (parsed.segment->header.cmd == kcp::Command::Ack && parsed.segment->header.sn == 0) {
            acked = true;
            // The acknowledgement returns the sender's own timestamp, from which the sender can
            // measure the round trip.
            EXPECT_EQ(parsed.segment->header.ts, 77u);
        }
    }
    EXPECT_TRUE(acked);
}

TEST(Link, CloseDropsTheSocketAndWhatWasStored) {
    gameserver::KcpGameServer server({"127.0.0.1", 0, true, 1});
    kcp::Link link;
    link.connect("127.0.0.1", server.port());
    const gameserver::Record record{1, "a", Bytes(20000, 1)};
    link.send(gameserver::WireFormat::ClientFrame(record));
    // Asking for 100 bytes ends the loop after the first successful read, which fills the
    // 8192-byte buffer. The rest of the frame of more than 20000 bytes stays stored in the link,
    // ready for close() to discard.
    ASSERT_EQ(readBytes(link, 100).size(), 8192u) << "one read takes at most the buffer";
    EXPECT_GT(link.storedBytes(), 0u);
    link.close();
    EXPECT_FALSE(link.hasSocket());
    EXPECT_FALSE(link.connected());
    EXPECT_EQ(link.storedBytes(), 0u);
    std::uint8_t buffer[16];
    EXPECT_LT(link.receive(buffer), 0);
}

}  // namespace
