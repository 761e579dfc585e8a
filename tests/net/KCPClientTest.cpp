// KCPClientTest — the game protocol over KCP against the KCP game server on
// loopback, directly and through the lossy relay: messages, large frames,
// the held-back frames of a full send window, connection events, name
// resolution and the receive path on its own.
#include "net/KCPClient.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <asio/ip/address.hpp>
#include <asio/ip/udp.hpp>

#include "KcpGameServer.h"
#include "NetTestSupport.h"
#include "UdpRelay.h"
#include "WireFormat.h"
#include "base/Console.h"
#include "net/NetworkManager.h"
#include "net/SocketClient.h"

namespace KSFramework {
namespace {

using namespace std::chrono_literals;
using base::Bytes;
using gameserver::KcpGameServer;
using gameserver::Record;
using gameserver::UdpRelay;
using gameserver::WireFormat;

// Takes events until the queue is empty. The queue belongs to `NetworkManager`, not to a client,
// so the events of all clients in a test end up here together.
std::vector<ConnEvent> drainEvents() {
    std::vector<ConnEvent> events;
    while (auto e = NetworkManager::queues().mConnEvents.TryDequeue()) events.push_back(*e);
    return events;
}

std::vector<Message> drainMessages() {
    std::vector<Message> messages;
    while (auto m = NetworkManager::queues().mEvents.TryDequeue()) messages.push_back(std::move(*m));
    return messages;
}

// Byte i is the low 8 bits of seed * 31 + i * 7, so seed 2 gives 62, 69, 76 and so on. Lost,
// shifted or swapped bytes show up in a comparison, and so does data from a message with another
// seed.
Bytes pattern(std::size_t size, std::uint32_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed * 31 + i * 7);
    return bytes;
}

class KCPClientTest : public ::testing::Test {
protected:
    // Registration has to come before any received bytes: `OnReceive` on an unregistered client
    // throws `std::logic_error`.
    void SetUp() override { client.OnRegister(); }
    void TearDown() override { client.OnRemove(); }

    // Updates once a millisecond, collecting messages, until `count` have
    // arrived or `timeout` passes; returns them and the number of updates.
    std::vector<Message> updateUntil(std::size_t count, std::chrono::milliseconds timeout = 20s) {
        std::vector<Message> messages;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // Starts again at each call, so `updates` describes the latest wait alone.
        updates = 0;
        // On a time-out the list is returned short and without an error, so callers must check its
        // size. It may also be longer than `count`, since a pass takes all that is queued. An
        // exception from `Update` passes through to the test.
        while (messages.size() < count && std::chrono::steady_clock::now() < deadline) {
            client.Update();
            ++updates;
            for (Message& m : drainMessages()) messages.push_back(std::move(m));
            std::this_thread::sleep_for(1ms);
        }
        return messages;
    }

    KCPClient client;
    int updates = 0;
};

// The parameter is the share of datagrams the relay drops, from 0 to 1.
class KCPClientUnderLoss : public KCPClientTest, public ::testing::WithParamInterface<double> {};

TEST_P(KCPClientUnderLoss, EveryMessageArrivesOnceCompleteAndInOrder) {
    // The `true` makes the server echo, and 4 is the packet id it puts on its frames. Port 0 lets
    // the system choose, so the real port is asked for afterwards.
    KcpGameServer server({"127.0.0.1", 0, true, 4});
    UdpRelay relay(asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), server.port()),
                   {.dropRate = GetParam(), .duplicateRate = 0.02, .reorderRate = 0.05, .seed = 17});
    // The client is given the relay's port, so traffic in both directions is exposed to loss,
    // duplicates and reordering.
    client.ConnectServer("127.0.0.1", relay.port());

    constexpr int kCount = 120;
    std::vector<Record> sent;
    for (int i = 0; i < kCount; ++i) {
        // Sizes run from 1 to at most 9000 bytes and wrap around: message 0 has 1 byte, message 1
        // has 398, message 22 has 8735 and message 23 is back at 132. Small frames and frames of
        // several segments are mixed this way.
        sent.push_back({i, "msg" + std::to_string(i), pattern(static_cast<std::size_t>(1 + (i * 397) % 9000), i)});
        client.WriteMessage(sent.back().data, sent.back().name, sent.back().reqId);
    }
    const std::vector<Message> got = updateUntil(kCount);
    ASSERT_EQ(got.size(), sent.size());
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(got[i].PacketId, 4);
        EXPECT_EQ(got[i].ReqId, sent[i].reqId);
        EXPECT_EQ(got[i].MsgName, sent[i].name);
        EXPECT_EQ(got[i].Data, sent[i].data) << i;
    }
    // Comparing the whole list checks the way to the server too: a missing, repeated or reordered
    // message would make it differ from `sent`.
    EXPECT_EQ(server.WaitForMessages(kCount, 1s), sent);
    for (int i = 0; i < 300; ++i) client.Update();
    EXPECT_TRUE(drainMessages().empty()) << "a message arrived twice";
    // Without this check a relay that dropped nothing would let the test pass without showing that
    // lost datagrams are sent again.
    if (GetParam() > 0) {
        EXPECT_GT(relay.dropped(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(LossRates, KCPClientUnderLoss, ::testing::Values(0.0, 0.1, 0.3));

TEST_F(KCPClientTest, AFrameLargerThanOneReadArrivesOverSeveralUpdatesOnce) {
    KcpGameServer server({"127.0.0.1", 0, false, 1});
    client.ConnectServer("127.0.0.1", server.port());
    // The client has to speak first: the server learns of a connection from an arriving datagram,
    // while the client counts as connected before any is sent.
    client.WriteMessage(Bytes{1}, "hi", 1);
    ASSERT_TRUE(server.WaitForConnections(1, 5s));
    const Record big{3, "big", pattern(30000, 2)};
    server.Send(WireFormat::KcpServerFrame(8, big));
    const auto got = updateUntil(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Data, big.data);
    EXPECT_EQ(got[0].MsgName, "big");
    // An update reads at most one block: three blocks hold 24576 bytes, so the fourth is needed
    // before the 30000 bytes are complete.
    EXPECT_GE(updates, 4) << "30000 bytes take four reads of 8192";
    EXPECT_TRUE(updateUntil(1, 200ms).empty());
}

TEST_F(KCPClientTest, FramesFromTheServerMayBeSplitAcrossMessages) {
    KcpGameServer server({"127.0.0.1", 0, false, 1});
    client.ConnectServer("127.0.0.1", server.port());
    client.WriteMessage(Bytes{1}, "hi", 1);
    ASSERT_TRUE(server.WaitForConnections(1, 5s));
    Bytes two = WireFormat::KcpServerFrame(1, {1, "a", {1, 2}});
    const Bytes second = WireFormat::KcpServerFrame(2, {2, "b", {3}});
    // With the frames joined, the end of the first and the start of the second can arrive in one
    // piece. The reader must keep what follows a complete frame.
    two.insert(two.end(), second.begin(), second.end());
    // The first cut comes after 2 bytes, in the middle of the 4-byte length, so not even the size
    // of the frame is known from the first piece.
    server.SendSplit(two, {2, 5}, 10ms);
    const auto got = updateUntil(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].MsgName, "a");
    EXPECT_EQ(got[1].PacketId, 2);
    EXPECT_EQ(got[1].Data, Bytes{3});
}

TEST_F(KCPClientTest, AFrameOfOneMessageWithoutACompressionFlag) {
    // Length 16, packet id 5, request id 9, a 4-byte name, 2 data bytes.
    const Bytes frame{0, 0, 0, 16, 0, 0, 0, 5, 0, 0, 0, 9, 0, 4, 'n', 'a', 'm', 'e', 0xAB, 0xCD};
    // The length does not count its own 4 bytes: 4 + 4 + 2 + 4 + 2 = 16. The first 7 bytes hold
    // the length and three bytes of the packet id, so they must be kept until the rest arrives.
    client.OnReceive(frame.data(), 7);
    EXPECT_TRUE(drainMessages().empty());
    client.OnReceive(frame.data() + 7, frame.size() - 7);
    const auto got = drainMessages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].PacketId, 5);
    EXPECT_EQ(got[0].ReqId, 9);
    EXPECT_EQ(got[0].MsgName, "name");
    EXPECT_EQ(got[0].Data, (Bytes{0xAB, 0xCD}));
}

TEST_F(KCPClientTest, AMalformedFrameFailsTheUpdateAndLosesNothingBeforeIt) {
    const Bytes good = WireFormat::KcpServerFrame(1, {1, "ok", {7}});
    Bytes bytes = good;
    bytes.insert(bytes.end(), {0, 0, 0, 5, 0, 0, 0, 1, 0});  // a body too short for its ids
    // The length 5 covers the 4-byte packet id and a single byte of the request id. The good frame
    // in front of it is already queued when the exception is thrown.
    EXPECT_THROW(client.OnReceive(bytes.data(), bytes.size()), std::exception);
    const auto got = drainMessages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].MsgName, "ok");
    // The top bit is set, so read as a signed 32-bit number the length is negative. It must be
    // refused before it is used as a size.
    const Bytes negative{0x80, 0, 0, 0, 1};
    KCPClient other;
    other.OnRegister();
    EXPECT_THROW(other.OnReceive(negative.data(), negative.size()), std::invalid_argument);
    KCPClient unregistered;
    EXPECT_THROW(unregistered.OnReceive(good.data(), good.size()), std::logic_error);
}

TEST_F(KCPClientTest, AfterAMalformedFrameANewConnectionReadsAfresh) {
    KcpGameServer server({"127.0.0.1", 0, false, 1});
    client.ConnectServer("127.0.0.1", server.port());
    client.WriteMessage(Bytes{1}, "hi", 1);
    ASSERT_TRUE(server.WaitForConnections(1, 5s));
    server.Send(Bytes{0, 0, 0, 3, 1, 2, 3});  // a body too short for its packet id
    // `Update` lets the parse error out to its caller, so it surfaces here through `updateUntil`.
    try {
        updateUntil(1);
        FAIL() << "no error for the malformed frame";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("needed 4 bytes, 3 left"), std::string::npos) << e.what();
    }

    // Bytes left from the bad frame must go with the old connection. Kept, they would be read in
    // front of the new stream and spoil its first length.
    client.Close();
    client.ConnectServer("127.0.0.1", server.port());
    client.WriteMessage(Bytes{2}, "again", 2);
    // The count includes the first connection, so 2 means that the new one has arrived.
    ASSERT_TRUE(server.WaitForConnections(2, 5s));
    server.Send(WireFormat::KcpServerFrame(6, {4, "fresh", {9}}));
    const auto got = updateUntil(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].MsgName, "fresh");
    EXPECT_EQ(got[0].Data, Bytes{9});
}

TEST_F(KCPClientTest, MessagesBeyondTheQueueBoundFailTheReadAndTheQueueKeepsItsMessages) {
    const Record chat{3, "chat", Bytes(100, 0x5A)};
    // The bound is measured in footprints, which depend on the sizes of name and data. Taking the
    // value from the same function keeps the test exact.
    const std::size_t one = MessageFootprint::of(chat.name.size(), chat.data.size());
    SocketClient::state().bounds.MaxQueuedMessageBytes = 2 * one;
    Bytes frames = WireFormat::KcpServerFrame(1, chat);
    const Bytes second = WireFormat::KcpServerFrame(2, chat);
    frames.insert(frames.end(), second.begin(), second.end());
    // Reaching the bound exactly is allowed; the next message is the one that fails.
    client.OnReceive(frames.data(), frames.size());  // exactly full
    const Bytes third = WireFormat::KcpServerFrame(3, chat);
    // The refused message is not queued, and the two already waiting are neither dropped nor
    // replaced.
    EXPECT_THROW(client.OnReceive(third.data(), third.size()), std::length_error);
    const auto got = drainMessages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].PacketId, 2);

    // Delivered messages make room again.
    KCPClient next;
    next.OnRegister();
    next.OnReceive(third.data(), third.size());
    ASSERT_EQ(drainMessages().size(), 1u);
}

TEST_F(KCPClientTest, WritingWithoutALiveLinkLogsAndSendsNothing) {
    KcpGameServer server({"127.0.0.1", 0, true, 1});
    base::ConsoleCapture console;
    // Writing before a connect does not throw: it logs an error, and the message is not kept for a
    // later connection, as the server's count at the end shows.
    client.WriteMessage(Bytes{1, 2}, "early", 1);
    ASSERT_EQ(console.count("client.connected----->>false"), 1u);
    EXPECT_EQ(console.matching("client.connected----->>false")[0].severity, base::Severity::Error);

    client.ConnectServer("127.0.0.1", server.port());
    client.WriteMessage(Bytes{1, 2, 3}, "live", 2);
    // Of the 17 bytes, 3 are data and 4 are the name; the other 10 are the frame's own fields.
    EXPECT_EQ(console.count("WriteMessage: 17"), 1u) << "the whole frame's length is logged";
    ASSERT_EQ(updateUntil(1).size(), 1u);
    client.Close();
    client.WriteMessage(Bytes{1, 2}, "late", 3);
    EXPECT_EQ(console.count("client.connected----->>false"), 2u);
    // Asking for 2 messages makes the call wait its full 300 ms, which gives a stray "early" or
    // "late" message time to arrive.
    EXPECT_EQ(server.WaitForMessages(2, 300ms).size(), 1u) << "only the message of the live link reached the server";
}

TEST_F(KCPClientTest, FramesRefusedByAFullSendWindowFollowInOrder) {
    KcpGameServer server({"127.0.0.1", 0, true, 1});
    client.ConnectServer("127.0.0.1", server.port());
    constexpr int kCount = 100;
    for (int i = 0; i < kCount; ++i) client.WriteMessage(Bytes{static_cast<std::uint8_t>(i)}, "n", i);
    // No `Update` runs between the writes, so no acknowledgement is read and the window stays
    // full. The first 32 one-segment frames fill it, and the other 68 are held back by the client.
    EXPECT_EQ(client.conn()->waitingSegments(), 32u);
    EXPECT_EQ(client.pendingFrames(), static_cast<std::size_t>(kCount - 32));
    const auto got = updateUntil(kCount);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(got[i].ReqId, i);
    EXPECT_EQ(client.pendingFrames(), 0u);
}

// Update reads acknowledgements after it hands on the held-back frames, so
// the window reopens between two Updates with frames still held back.
TEST_F(KCPClientTest, AFrameWrittenWhenTheWindowReopensWaitsBehindTheHeldBackOnes) {
    KcpGameServer server({"127.0.0.1", 0, false, 1});
    client.ConnectServer("127.0.0.1", server.port());
    constexpr int kHeld = 40;
    for (int i = 0; i < kHeld; ++i) client.WriteMessage(Bytes{1}, "n", i);
    // The first 32 frames reach the server although `Update` has not been called, so a write that
    // fits the window goes out at once.
    ASSERT_EQ(server.WaitForMessages(32, 5s).size(), 32u);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The loop stops right after the `Update` that read the first acknowledgements. That update
    // had found the window still full, so the 8 held-back frames have not moved yet.
    while (client.conn()->waitingSegments() == 32 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
        client.Update();
    }
    ASSERT_LT(client.conn()->waitingSegments(), 32u);
    ASSERT_EQ(client.pendingFrames(), static_cast<std::size_t>(kHeld - 32));

    // There is room in the window now, but sending this frame directly would let it overtake the 8
    // waiting ones. It joins them as the ninth: 40 - 31 = 9.
    client.WriteMessage(Bytes{2}, "late", kHeld);
    EXPECT_EQ(client.pendingFrames(), static_cast<std::size_t>(kHeld - 31));
    while (client.pendingFrames() > 0 && std::chrono::steady_clock::now() < deadline) client.Update();
    const std::vector<Record> got = server.WaitForMessages(kHeld + 1, 5s);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kHeld + 1));
    for (int i = 0; i <= kHeld; ++i) EXPECT_EQ(got[i].reqId, i);
}

TEST_F(KCPClientTest, BeyondTheBoundAFrameIsDroppedWithAnErrorNamingIt) {
    std::size_t& bound = KCPClient::state().MaxPendingFrames;
    // The bound lies in state reached through the class, not in this one client, so the old value
    // is kept and put back further down.
    const std::size_t saved = std::exchange(bound, 3);
    asio::io_context io;
    // A bound socket that nobody reads: datagrams are accepted but not acknowledged, so the send
    // window cannot reopen during the test.
    asio::ip::udp::socket silent(io, asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    base::ConsoleCapture console;
    client.ConnectServer("127.0.0.1", silent.local_endpoint().port());
    // Exactly as many as fit: 32 in the window and 3 held back. None of them may be reported as
    // dropped.
    for (int i = 0; i < 35; ++i) client.WriteMessage(Bytes{1}, "fill" + std::to_string(i), i);
    EXPECT_EQ(client.pendingFrames(), 3u);
    EXPECT_TRUE(console.matching("message \"fill").empty());
    // One frame over the bound. The new frame is the one given up, so those already waiting keep
    // their places and their order.
    client.WriteMessage(Bytes{1}, "overflow", 99);
    const auto errors = console.matching("message \"overflow\" dropped");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].severity, base::Severity::Error);
    EXPECT_EQ(client.pendingFrames(), 3u);
    bound = saved;

    // Too large for the receive window: refused at once, even behind a queue.
    client.WriteMessage(Bytes(50000, 1), "huge", 100);
    EXPECT_EQ(console.count("needs 37 segments"), 1u);
    // The oversized frame was neither queued nor did it push out a waiting one. Held back, it
    // could not be sent later either, and it would block those behind it.
    EXPECT_EQ(client.pendingFrames(), 3u);
    EXPECT_NO_THROW(client.Update());
}

TEST_F(KCPClientTest, OneConnectedPerConnectAndOneDisconnectedPerClose) {
    KcpGameServer server({"127.0.0.1", 0, true, 1});
    client.Close();
    EXPECT_TRUE(drainEvents().empty()) << "nothing to close before a connect";
    // There is no earlier address to go back to, so this is an error of the caller and not a
    // failed connection.
    EXPECT_THROW(client.Reconnect(), std::logic_error);

    client.ConnectServer("127.0.0.1", server.port());
    EXPECT_EQ(drainEvents(), std::vector<ConnEvent>{ConnEvent::Connected}) << "queued at once, before any datagram";
    for (int i = 0; i < 20; ++i) client.Update();
    EXPECT_TRUE(drainEvents().empty());

    client.Close();
    for (int i = 0; i < 20; ++i) client.Update();
    // The link is already closed, so the second `Close` must not queue another Disconnected.
    client.Close();
    EXPECT_EQ(drainEvents(), std::vector<ConnEvent>{ConnEvent::Disconnected});
    // The connection object outlives `Close`, and just its socket is gone. Code that holds
    // `conn()` cannot take a non-null pointer for a live link.
    EXPECT_FALSE(client.conn()->hasSocket());

    client.Reconnect();
    for (int i = 0; i < 20; ++i) client.Update();
    EXPECT_EQ(drainEvents(), std::vector<ConnEvent>{ConnEvent::Connected});
    client.Reconnect();
    for (int i = 0; i < 20; ++i) client.Update();
    EXPECT_EQ(drainEvents(), std::vector<ConnEvent>{ConnEvent::Connected}) << "a reconnect reports no Disconnected";

    client.WriteMessage(Bytes{5}, "after", 1);
    ASSERT_EQ(updateUntil(1).size(), 1u);
    // Removing a client with a live link closes it and reports that once. `TearDown` calls
    // `OnRemove` again, so a repeated call has to be harmless.
    client.OnRemove();
    EXPECT_EQ(drainEvents(), std::vector<ConnEvent>{ConnEvent::Disconnected});
}

TEST_F(KCPClientTest, AServerThatFallsSilentIsNeverReported) {
    KcpGameServer server({"127.0.0.1", 0, true, 1});
    client.ConnectServer("127.0.0.1", server.port());
    client.WriteMessage(Bytes{1}, "first", 1);
    ASSERT_EQ(updateUntil(1).size(), 1u);
    server.CloseConnection();
    // The server has forgotten the connection, so it drops what the client sends. Waiting for a
    // dropped datagram makes sure that the silence below is not just a message still on its way.
    ASSERT_TRUE(nettest::waitUntil([&] {
        client.WriteMessage(Bytes{2}, "unanswered", 2);
        client.Update();
        return server.droppedDatagrams() > 0;
    }));
    EXPECT_TRUE(updateUntil(1, 500ms).empty());
    EXPECT_EQ(drainEvents(), std::vector<ConnEvent>{ConnEvent::Connected});
    // UDP carries no sign that the other side has gone, so this flag tells that the client has not
    // closed the link, not that a server still answers. Callers that need to know must notice
    // missing replies themselves.
    EXPECT_TRUE(client.conn()->connected());
    EXPECT_EQ(server.messageCount(), 1u);
}

TEST_F(KCPClientTest, AHostNameConnectsToTheLastAddressItResolvesTo) {
    // The same two addresses are tried in both orders, so a fixed preference for IPv4 or IPv6
    // would fail one of the passes. The server listens on the expected address alone, and an echo
    // proves the choice.
    for (const auto& [addresses, listen] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"::1", "127.0.0.1"}, "127.0.0.1"}, {{"127.0.0.1", "::1"}, "::1"}}) {
        KcpGameServer server({listen, 0, true, 1});
        std::vector<std::string> asked;
        KCPClient named([&](const std::string& host) {
            asked.push_back(host);
            return addresses;
        });
        named.OnRegister();
        named.ConnectServer("game.test", server.port());
        // The name is looked up once for the connect, and `host` keeps the name as given, not the
        // address it led to.
        EXPECT_EQ(asked, std::vector<std::string>{"game.test"});
        EXPECT_EQ(named.host, "game.test");
        named.WriteMessage(Bytes{1}, "where", 1);
        bool echoed = false;
        // `updateUntil` drives the fixture's own client, so this one needs a loop of its own: up
        // to 2000 updates, one a millisecond.
        for (int i = 0; i < 2000 && !echoed; ++i) {
            named.Update();
            echoed = !drainMessages().empty();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(echoed) << "no echo from the server on " << listen;
        named.OnRemove();
        // The queues are shared between clients, so this pass's Connected and Disconnected are
        // cleared before the next one.
        NetworkManager::CleanNetEvents();
    }
}

TEST_F(KCPClientTest, TheSystemResolverAnswersFromTheHostsFile) {
    const std::vector<std::string> addresses = KCPClient::SystemResolver("localhost");
    ASSERT_FALSE(addresses.empty());
    // "localhost" may resolve to IPv4, IPv6 or both, in an order set by the machine. The server
    // therefore listens on the last address, the one the client will pick.
    KcpGameServer server({addresses.back(), 0, true, 1});
    client.ConnectServer("localhost", server.port());
    client.WriteMessage(Bytes{1}, "local", 1);
    EXPECT_EQ(updateUntil(1).size(), 1u);
}

TEST_F(KCPClientTest, ANameWithoutAddressesFailsAndChangesNothing) {
    KCPClient unresolved([](const std::string&) { return std::vector<std::string>{}; });
    // An empty list is treated like a failed lookup. Both throw before a connection object is
    // made, so `conn()` stays null.
    EXPECT_THROW(unresolved.ConnectServer("nowhere.test", 1000), std::runtime_error);
    EXPECT_EQ(unresolved.conn(), nullptr);
    KCPClient failing([](const std::string& host) -> std::vector<std::string> {
        throw std::runtime_error("cannot resolve " + host);
    });
    EXPECT_THROW(failing.ConnectServer("nowhere.test", 1000), std::runtime_error);
    EXPECT_EQ(failing.conn(), nullptr);
    // Ports end at 65535. The value must be refused and not cut to 16 bits, which would turn 70000
    // into port 4464.
    EXPECT_THROW(client.ConnectServer("127.0.0.1", 70000), std::out_of_range);
    // None of the three failed connects may leave a Connected behind, or a listener would believe
    // in a link that does not exist.
    EXPECT_TRUE(drainEvents().empty());
}

}  // namespace
}  // namespace KSFramework
