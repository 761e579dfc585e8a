// SocketClientTest — the game connection against a real server on loopback:
// frames out and in, connection events, the failure table, and the calls
// that arrive while a connect is under way.
#include "net/SocketClient.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameServer.h"
#include "NetTestSupport.h"
#include "WireFormat.h"
#include "base/Console.h"
#include "base/Log.h"
#include "net/NetworkManager.h"
#include "support/ScopedValue.h"

namespace KSFramework {
namespace {

using namespace std::chrono_literals;
using base::Bytes;
using gameserver::GameServer;
using gameserver::Record;
using gameserver::WireFormat;
using nettest::kWait;
using nettest::nextEvent;
using nettest::nextMessages;
using nettest::waitUntil;

// Runs one client against a server in the same process. The current connection and the event
// queues are static, so tests must account for events they cause, and a closed connection from an
// earlier test may still be the current one.
class SocketClientTest : public ::testing::Test {
protected:
    void startServer(GameServer::Options options = {}) { server_ = std::make_unique<GameServer>(std::move(options)); }

    // Connects to the running server and consumes the Connected event.
    void connect(const std::string& host = "127.0.0.1") {
        // Read before connecting, so that the wait below asks for one more connection than this
        // server has seen, whether or not the test connected before.
        const std::size_t before = server_->connectionCount();
        client_.ConnectServer(host, server_->port());
        ASSERT_EQ(nextEvent(), ConnEvent::Connected);
        // The Connected event speaks for the client's side alone; the server may record the
        // connection a little later. A failed ASSERT leaves just this helper, not the calling
        // test.
        ASSERT_TRUE(server_->WaitForConnections(before + 1, kWait));
        ASSERT_TRUE(client_.IsConnected());
    }

    // Waits until every completion of `state` has run and let go of it, so
    // that whatever they were going to queue is queued.
    static void waitForCompletions(const std::shared_ptr<StateObject>& state) {
        // Two owners may remain: the caller's pointer and the one the client keeps as current. A
        // test holding a further copy would make this wait run out.
        ASSERT_TRUE(waitUntil([&] { return state.use_count() <= 2; }));
    }

    // Looks once and does not wait, so it proves something only when whatever could queue an event
    // has already finished. An event it finds is taken out of the queue.
    static void expectNoEvent() { EXPECT_EQ(NetworkManager::queues().mConnEvents.TryDequeue(), std::nullopt); }

    // The frame-out tests count Debug lines.
    testing_support::ScopedValue<std::atomic<LogLevel>> debugLines_{Log::LogLevel(), LogLevel::Debug};
    // Null until startServer is called. A second call builds the new server before the old one is
    // destroyed, so for a moment both exist.
    std::unique_ptr<GameServer> server_;
    SocketClient client_;
};

TEST_F(SocketClientTest, SendsTheEighteenByteFrame) {
    startServer();
    connect();
    base::ConsoleCapture console;
    client_.WriteMessage(Bytes{0xA, 0xB, 0xC}, "hello", 7);
    // The length 0x0E is 14: 4 of request id, 2 of name count, 5 of name and 3 of data. With its
    // own 4 bytes that makes 18. Unlike a server frame, this direction has no flag and no packet
    // id.
    const Bytes expected{0, 0, 0, 0x0E, 0, 0, 0, 7, 0, 5, 'h', 'e', 'l', 'l', 'o', 0xA, 0xB, 0xC};
    EXPECT_EQ(server_->WaitForBytes(18, kWait), expected);
    EXPECT_EQ(console.count("WriteMessage reqId: 7, msgName: hello, len: 18"), 1u);
}

TEST_F(SocketClientTest, MultiByteNamesCountBytes) {
    startServer();
    connect();
    const std::string name = "\xE5\x90\x8D\xE5\x89\x8D-\xC3\xA9";  // 3 + 3 + 1 + 2 bytes
    client_.WriteMessage(Bytes{1}, name, -3);
    const Bytes bytes = server_->WaitForBytes(4 + 6 + 9 + 1, kWait);
    // The length field says 16, for 4 + 2 + 9 + 1, and the four bytes of the field itself make 20.
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0, 0, 0, 16}));
    // Bytes 8 and 9 are the name count. The name has four characters but nine bytes, so counting
    // characters would send 4 and push the rest of the name into the data.
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 10), (Bytes{0, 9}));
    const auto messages = server_->WaitForMessages(1, kWait);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], (Record{-3, name, {1}}));
}

TEST_F(SocketClientTest, FramesSentInOrderArriveWholeAndInOrder) {
    startServer();
    connect();
    std::vector<Record> sent;
    for (int i = 0; i < 20; ++i) {
        // Every third message has 300000 bytes and the others at most 19, so small frames follow
        // close behind large ones. A frame sent before the previous one was fully written would be
        // mixed into it.
        Record r{i, "m" + std::to_string(i), Bytes(static_cast<std::size_t>(i % 3 == 0 ? 300000 : i), std::uint8_t(i))};
        client_.WriteMessage(r.data, r.name, r.reqId);
        sent.push_back(std::move(r));
    }
    EXPECT_EQ(server_->WaitForMessages(sent.size(), kWait), sent);
}

TEST_F(SocketClientTest, EchoedMessagesComeBackThroughTheQueue) {
    // The client's frames have no packet id, so the 31 seen below can only come from the server's
    // echo.
    startServer({.echo = true, .echoPacketId = 31});
    connect();
    client_.WriteMessage(Bytes{9, 8, 7}, "ping", 12);
    const auto messages = nextMessages(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].PacketId, 31);
    EXPECT_EQ(messages[0].MsgName, "ping");
    EXPECT_EQ(messages[0].ReqId, 12);
    EXPECT_EQ(messages[0].Data, (Bytes{9, 8, 7}));
}

TEST_F(SocketClientTest, AFrameOverThreeWritesArrivesOnce) {
    startServer();
    connect();
    const Record record{4, "split", Bytes(100, 0x42)};
    // The pieces are 2 bytes, 5 bytes and the rest, cutting the frame inside its length and inside
    // its packet id. The pauses make it likely that the client reads them separately.
    server_->SendSplit(WireFormat::ServerFrame(6, {record}), {2, 5}, 20ms);
    // A frame without records queues no message, so the second message below must come from packet
    // 8.
    server_->Send(WireFormat::ServerFrame(7, {}));
    server_->Send(WireFormat::ServerFrame(8, {{5, "after", {}}}));
    const auto messages = nextMessages(2);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].PacketId, 6);
    EXPECT_EQ(messages[0].Data, record.data);
    EXPECT_EQ(messages[1].PacketId, 8);
    EXPECT_EQ(messages[1].MsgName, "after");
}

TEST_F(SocketClientTest, TwoFramesAndAPartialThirdThenItsRest) {
    startServer();
    connect();
    const Bytes third = WireFormat::ServerFrame(3, {{3, "c", {3}}});
    Bytes first = WireFormat::ServerFrame(1, {{1, "a", {1}}, {2, "b", {2}}});
    const Bytes second = WireFormat::ServerFrame(2, {{4, "d", {}}});
    first.insert(first.end(), second.begin(), second.end());
    // Three bytes are not even a full length field. They must be kept until the rest is sent, or
    // the stream would be read from the wrong place.
    first.insert(first.end(), third.begin(), third.begin() + 3);
    server_->Send(first);
    // Two frames give three messages, since the first frame holds two records; both of those carry
    // packet id 1.
    auto messages = nextMessages(3);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].MsgName, "a");
    EXPECT_EQ(messages[1].MsgName, "b");
    EXPECT_EQ(messages[1].PacketId, 1);
    EXPECT_EQ(messages[2].PacketId, 2);
    server_->Send(Bytes(third.begin() + 3, third.end()));
    messages = nextMessages(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].MsgName, "c");
}

TEST_F(SocketClientTest, GzipAndFlagTwoFramesReadLikePlainOnes) {
    startServer();
    connect();
    // The same body goes out zipped under flag 1 and as it is under flag 2, so equal messages show
    // that only the first was unzipped.
    const Bytes body = WireFormat::Body(5, {{1, "zipped", Bytes(5000, 'z')}});
    server_->Send(WireFormat::RawFrame(1, WireFormat::Gzip(body)));
    server_->Send(WireFormat::RawFrame(2, body));
    const auto messages = nextMessages(2);
    ASSERT_EQ(messages.size(), 2u);
    for (const Message& m : messages) {
        EXPECT_EQ(m.PacketId, 5);
        EXPECT_EQ(m.MsgName, "zipped");
        EXPECT_EQ(m.Data, Bytes(5000, 'z'));
    }
}

TEST_F(SocketClientTest, ShortFrameLengthsCloseTheConnectionAndKeepEarlierMessages) {
    for (std::uint8_t length = 0; length <= 4; ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        // Each pass ends with the connection closed, so the next one needs a new server and a new
        // connection.
        startServer();
        connect();
        base::ConsoleCapture console;
        Bytes stream = WireFormat::ServerFrame(1, {{1, "kept", {}}});
        // A zero length fails only once a byte arrives behind it.
        stream.insert(stream.end(), {0, 0, 0, length});
        // Adds as many bytes as the length promises, but at least one: lengths 0 and 1 both get
        // one byte, length 4 gets four.
        stream.resize(stream.size() + std::max<std::size_t>(length, 1), 0);
        server_->Send(stream);
        EXPECT_EQ(nextEvent(), ConnEvent::Disconnected);
        EXPECT_EQ(console.count("ReceiveCallback Err: "), 1u);
        EXPECT_EQ(console.count("StackTrace: at KSFramework::SocketClient::ReceiveCallback"), 1u);
        // Closing after a fault leaves the message queue alone. A caller may see Disconnected
        // first and still has to collect the messages received before it.
        const auto kept = nextMessages(1);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].MsgName, "kept");
        EXPECT_FALSE(client_.IsConnected());
        EXPECT_TRUE(server_->WaitForClientClose(kWait));
    }
}

TEST_F(SocketClientTest, AGzipBodyBeyondTheLimitClosesTheConnection) {
    SocketClient::state().bounds.MaxUnzippedFrameBytes = 64 * 1024;
    startServer();
    connect();
    base::ConsoleCapture console;
    server_->Send(WireFormat::ServerFrame(1, {{1, "first", {}}}, true));
    // The data alone fills the limit of 65536. Packet id, record length, request id, name count
    // and name add 18 bytes, so the body inflates to 65554 and is refused.
    server_->Send(WireFormat::ServerFrame(2, {{2, "bomb", Bytes(64 * 1024, 0)}}, true));
    server_->Send(WireFormat::ServerFrame(3, {{3, "never", {}}}));
    EXPECT_EQ(nextEvent(), ConnEvent::Disconnected);
    // Asks for two messages although one is expected, so the short wait gives the frame sent after
    // the oversized one a chance to show up if it were read.
    const auto messages = nextMessages(2, 200ms);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].MsgName, "first");
    EXPECT_EQ(console.count("ReceiveCallback Err: UnzipBytes: inflated data exceeds the limit of 65536 bytes"), 1u);
    EXPECT_TRUE(server_->WaitForClientClose(kWait));
}

TEST_F(SocketClientTest, TheServerClosingEndsTheConnection) {
    startServer();
    connect();
    base::ConsoleCapture console;
    server_->Send(WireFormat::ServerFrame(1, {{1, "last words", {}}}));
    server_->CloseConnection();
    // A server closing in the ordinary way ends as a read of zero bytes. That counts as a
    // disconnect, and the message sent before it still has to be delivered.
    EXPECT_EQ(nextEvent(), ConnEvent::Disconnected);
    EXPECT_EQ(nextMessages(1).size(), 1u);
    EXPECT_EQ(console.count("ReceiveCallback failed, bytesRead = 0"), 1u);
    EXPECT_FALSE(client_.IsConnected());
    // Already closed: closing again queues nothing.
    client_.Close(true);
    expectNoEvent();
}

TEST_F(SocketClientTest, CloseTwiceQueuesOneDisconnected) {
    startServer();
    connect();
    client_.Close(true);
    // Taken without waiting: Close has to queue its event before it returns.
    EXPECT_EQ(NetworkManager::queues().mConnEvents.TryDequeue(), ConnEvent::Disconnected);
    client_.Close(true);
    // The static call acts on the same current connection, so after Close it must find nothing
    // left to end and queue no second event.
    SocketClient::CloseSocket(true);
    expectNoEvent();
    EXPECT_FALSE(client_.IsConnected());
    EXPECT_TRUE(server_->WaitForClientClose(kWait));
}

TEST_F(SocketClientTest, ARefusedConnectQueuesDisconnected) {
    unsigned short port = 0;
    {
        // A port that was free a moment ago and has no listener now.
        GameServer probe({});
        port = probe.port();
    }
    base::ConsoleCapture console;
    client_.ConnectServer("127.0.0.1", port);
    // A refused connect reports Disconnected although no Connected came before it. A name that
    // can't be resolved or a port out of range queues no event.
    EXPECT_EQ(nextEvent(), ConnEvent::Disconnected);
    EXPECT_EQ(console.count("ConnectCallback Err: "), 1u);
    EXPECT_FALSE(SocketClient::tryConnecting());
    EXPECT_FALSE(client_.IsConnected());
}

TEST_F(SocketClientTest, NoHostFailsAtOnceAndDoesNotBlockTheNextConnect) {
    // A missing host is thrown to the caller. The connecting flag must be false afterwards,
    // because a flag left set would make later connects be ignored.
    EXPECT_THROW(client_.ConnectServer("", 1), std::invalid_argument);
    EXPECT_FALSE(SocketClient::tryConnecting());
    SocketClient fresh;
    // A client that was never given a host has nothing to reconnect to, so Reconnect fails in the
    // same way.
    EXPECT_THROW(fresh.Reconnect(), std::invalid_argument);
    EXPECT_FALSE(SocketClient::tryConnecting());
    startServer();
    // Shows the effect of the cleared flag: a normal connect still goes through after both
    // failures.
    connect();
}

TEST_F(SocketClientTest, AnImpossiblePortIsASetUpFailureWithoutAnEvent) {
    base::ConsoleCapture console;
    // 70000 is above 65535, the largest port. Unlike a missing host, this is logged and not
    // thrown, so the test has to wait for the line.
    client_.ConnectServer("127.0.0.1", 70000);
    EXPECT_TRUE(waitUntil([&] { return console.count("ConnectServer Err: port 70000 is outside 0 to 65535") == 1; }));
    EXPECT_TRUE(waitUntil([] { return !SocketClient::tryConnecting(); }));
    // The absence of an event means something only once the attempt's completions have run, hence
    // this wait before the check.
    waitForCompletions(SocketClient::current());
    expectNoEvent();
    EXPECT_FALSE(client_.IsConnected());
}

// A name the resolver rejects by its form alone, without asking any server.
constexpr const char* kUnresolvable = "no such host!";

TEST_F(SocketClientTest, AFailedResolutionLogsAnErrorAndQueuesNothing) {
    base::ConsoleCapture console;
    // Kept for comparison: the current connection may be replaced only after the name has
    // resolved, so a failed lookup must leave this same object in place.
    const auto before = SocketClient::current();
    client_.ConnectServer(kUnresolvable, 1);
    EXPECT_TRUE(waitUntil([] { return !SocketClient::tryConnecting(); }));
    // Counted right after the flag clears, so the error has to be logged before the flag is reset.
    EXPECT_EQ(console.count("GetHostAddresses Err: "), 1u);
    EXPECT_EQ(SocketClient::current(), before);
    expectNoEvent();
}

TEST_F(SocketClientTest, AConnectThatFailsToResolveLeavesTheLiveConnectionReading) {
    startServer();
    connect();
    // Frames keep arriving while connects to a bad name come and go; every
    // one of them must still be read from the connection that stays.
    constexpr int kFrames = 200;
    Bytes stream;
    std::vector<std::size_t> pieces;
    for (int i = 0; i < kFrames; ++i) {
        const Bytes frame = WireFormat::ServerFrame(i, {{i, "tick", {}}});
        stream.insert(stream.end(), frame.begin(), frame.end());
        // One piece per frame, so the server spreads the 200 frames out with pauses of 1 ms and
        // they overlap the failing connects below.
        pieces.push_back(frame.size());
    }
    server_->SendSplit(stream, pieces, 1ms);
    for (int i = 0; i < 50; ++i) {
        client_.ConnectServer(kUnresolvable, 1);
        // Waits for each attempt to end, because a connect started while another is under way is
        // ignored and would test nothing.
        ASSERT_TRUE(waitUntil([] { return !SocketClient::tryConnecting(); }));
    }
    const auto messages = nextMessages(kFrames);
    ASSERT_EQ(messages.size(), std::size_t{kFrames});
    // Packet ids follow the sending order, so a match at every index rules out lost, repeated and
    // reordered frames.
    for (int i = 0; i < kFrames; ++i) EXPECT_EQ(messages[i].PacketId, i);
    EXPECT_TRUE(client_.IsConnected());
    expectNoEvent();
}

TEST_F(SocketClientTest, ConnectServerWhileAConnectIsUnderWayIsIgnored) {
    nettest::StalledListener stalled;
    startServer();
    // This connect stays pending, which keeps the connecting flag set for the calls that follow.
    client_.ConnectServer("127.0.0.1", stalled.port());
    client_.ConnectServer("127.0.0.1", server_->port());
    // An ignored call must not overwrite the target either: the port is still that of the attempt
    // under way.
    EXPECT_EQ(client_.serverPort, stalled.port());
    client_.Reconnect();
    EXPECT_TRUE(SocketClient::tryConnecting());
    // The wait is expected to run out. It gives a connection that was wrongly started time to
    // reach the second server.
    EXPECT_FALSE(server_->WaitForConnections(1, 200ms));
    expectNoEvent();
}

TEST_F(SocketClientTest, WriteMessageDuringAConnectGivesTheAttemptUp) {
    nettest::StalledListener stalled;
    base::ConsoleCapture console;
    client_.ConnectServer("127.0.0.1", stalled.port());
    // Once the new socket is current, the send finds it not connected.
    std::shared_ptr<StateObject> attempt;
    // Before the new socket is in place, current() may be null or an old closed connection.
    // Sending at that point would meet the same warning without touching this attempt.
    ASSERT_TRUE(waitUntil([&] {
        attempt = SocketClient::current();
        return attempt && !attempt->closed;
    }));
    client_.WriteMessage(Bytes{1}, "early", 1);
    EXPECT_EQ(console.count("WriteMessage failed, workSocket is disconnected!"), 1u);
    EXPECT_TRUE(attempt->closed);
    EXPECT_TRUE(waitUntil([] { return !SocketClient::tryConnecting(); }));
    // The aborted connect still has completions to run. They must find the attempt closed and
    // queue nothing, so they have to finish before the check for events.
    waitForCompletions(attempt);
    expectNoEvent();
    EXPECT_FALSE(client_.IsConnected());
}

TEST_F(SocketClientTest, AFrameThatCannotBeBuiltClosesTheConnection) {
    startServer();
    connect();
    base::ConsoleCapture console;
    // The name count has two bytes and can hold at most 65535, so a name of 70000 bytes can't be
    // encoded.
    client_.WriteMessage(Bytes{}, std::string(70000, 'n'), 1);
    EXPECT_EQ(console.count("WriteMessage Err: message \"nnnn"), 1u);
    // The close happens inside WriteMessage on this thread, so the event is there without a wait.
    EXPECT_EQ(NetworkManager::queues().mConnEvents.TryDequeue(), ConnEvent::Disconnected);
    EXPECT_TRUE(server_->WaitForClientClose(kWait));
    // No byte may have left: part of a frame would put the server out of step with the stream.
    EXPECT_TRUE(server_->WaitForBytes(1, 100ms).empty());
}

TEST_F(SocketClientTest, WriteMessageWithoutAConnectionOnlyWarns) {
    const auto state = SocketClient::current();
    // Since the current connection is static, an earlier test may have left a closed one. Both
    // that and null count as having no connection.
    ASSERT_TRUE(state == nullptr || state->closed);
    base::ConsoleCapture console;
    client_.WriteMessage(Bytes{1, 2}, "nobody", 3);
    EXPECT_EQ(console.count("WriteMessage failed, workSocket is disconnected!"), 1u);
    EXPECT_EQ(console.count("WriteMessage Err"), 0u);
    // Nothing was open, so nothing is closed and no Disconnected is due.
    expectNoEvent();
}

TEST_F(SocketClientTest, AnIpv6AddressConnectsOverIpv6) {
    startServer({.address = "::1"});
    connect("::1");
    const auto state = SocketClient::current();
    {
        // The lock covers the look at the socket, which the connection's own completions may be
        // using, and the inner block releases it before the write below.
        std::lock_guard lock(state->socketLock);
        EXPECT_TRUE(state->workSocket.remote_endpoint().address().is_v6());
    }
    client_.WriteMessage(Bytes{6}, "six", 6);
    EXPECT_EQ(server_->WaitForMessages(1, kWait), (std::vector<Record>{{6, "six", {6}}}));
}

TEST_F(SocketClientTest, ReconnectWhileConnectedReplacesTheConnectionQuietly) {
    startServer();
    connect();
    server_->Send(WireFormat::ServerFrame(1, {{1, "old", {}}}));
    // Count looks without taking the message out, so there is certainly an old message in the
    // queue for Reconnect to drop.
    ASSERT_TRUE(waitUntil([] { return NetworkManager::queues().mEvents.Count() == 1; }));
    const auto old = SocketClient::current();

    client_.Reconnect();
    // The first event is Connected, so replacing a live connection queues no Disconnected for the
    // old one. Code watching the events sees no break.
    EXPECT_EQ(nextEvent(), ConnEvent::Connected);
    expectNoEvent();
    // Messages of the old connection are dropped, unlike after a close, where they stay to be
    // collected.
    EXPECT_EQ(NetworkManager::queues().mEvents.Count(), 0u);
    EXPECT_TRUE(old->closed);
    // The new connection has its own state object, and the old one stays closed, so late
    // completions of the old connection can't be mistaken for those of the new one.
    EXPECT_NE(SocketClient::current(), old);
    EXPECT_TRUE(server_->WaitForConnections(2, kWait));
    client_.WriteMessage(Bytes{}, "new", 2);
    EXPECT_EQ(server_->WaitForMessages(1, kWait), (std::vector<Record>{{2, "new", {}}}));
}

}  // namespace
}  // namespace KSFramework
