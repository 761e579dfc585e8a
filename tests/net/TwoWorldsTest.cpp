// TwoWorldsTest — two clients in one process, each running its own world on
// a thread of its own and connected to its own echo server on loopback,
// while one socket worker serves both: each world receives its own
// connection event and exactly its own messages, in order.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "GameServer.h"
#include "NetTestSupport.h"
#include "base/World.h"
#include "net/NetworkManager.h"
#include "net/SocketClient.h"

namespace KSFramework {
namespace {

using namespace std::chrono_literals;
using gameserver::GameServer;

constexpr int kMessages = 300;

// What one client saw in its world.
struct Seen {
    std::optional<ConnEvent> event;
    std::vector<Message> messages;
    // Arrived after the messages it sent came back.
    std::size_t extra = 0;
};

// Runs a client in a world of its own on the calling thread: it connects to
// `port`, sends kMessages messages named `name` and collects what comes back.
Seen runClient(unsigned short port, const std::string& name) {
    base::World world;
    base::WorldScope scope(world);
    Seen seen;
    SocketClient client;
    client.ConnectServer("127.0.0.1", port);
    seen.event = nettest::nextEvent();
    for (int i = 0; i < kMessages; ++i) client.WriteMessage(base::Bytes{static_cast<std::uint8_t>(i)}, name, i);
    seen.messages = nettest::nextMessages(kMessages);
    seen.extra = nettest::nextMessages(1, 200ms).size() + NetworkManager::queues().mConnEvents.Count();
    return seen;
}

TEST(TwoWorlds, EachWorldReceivesOnlyItsOwnConnectionsMessages) {
    GameServer first({.echo = true, .echoPacketId = 41});
    GameServer second({.echo = true, .echoPacketId = 42});
    Seen seenFirst;
    Seen seenSecond;
    std::thread a([&] { seenFirst = runClient(first.port(), "first"); });
    std::thread b([&] { seenSecond = runClient(second.port(), "second"); });
    a.join();
    b.join();

    const struct {
        const Seen& seen;
        std::int32_t packetId;
        const char* name;
    } clients[] = {{seenFirst, 41, "first"}, {seenSecond, 42, "second"}};
    for (const auto& client : clients) {
        SCOPED_TRACE(client.name);
        EXPECT_EQ(client.seen.event, ConnEvent::Connected);
        ASSERT_EQ(client.seen.messages.size(), std::size_t{kMessages});
        for (int i = 0; i < kMessages; ++i) {
            const Message& message = client.seen.messages[static_cast<std::size_t>(i)];
            EXPECT_EQ(message.PacketId, client.packetId);
            EXPECT_EQ(message.MsgName, client.name);
            EXPECT_EQ(message.ReqId, i);
        }
        EXPECT_EQ(client.seen.extra, 0u);
    }
    // This thread's world opened no connection: nothing reached it.
    EXPECT_TRUE(NetworkManager::queues().mEvents.IsEmpty());
    EXPECT_TRUE(NetworkManager::queues().mConnEvents.IsEmpty());
}

}  // namespace
}  // namespace KSFramework
