// KCPClientGlueTest — KSFramework.KCPClient from Lua: a script constructs
// one, drives it against the KCP game server and closes it; messages and
// events reach the network manager's queues.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GlueFixture.h"
#include "KcpGameServer.h"
#include "net/KCPClient.h"
#include "net/NetworkManager.h"

using KSFramework::ConnEvent;
using KSFramework::NetworkManager;

namespace {

// Lets a script own a KCP client and talk to a game server running inside the test. Nothing
// arrives by itself: the test keeps calling the script's update function and takes messages and
// connection events from the network manager's static queues, in the order they were put there.
class KCPClientGlue : public GlueFixture {
protected:
    void SetUp() override { KSFramework::KCPClient::RegisterGlue(env); }
};

TEST_F(KCPClientGlue, AScriptOwnsAndDrivesAClient) {
    // Port 0 lets the system pick a free port, so the real one is read back and handed to the
    // script before its fixture runs.
    gameserver::KcpGameServer server({"127.0.0.1", 0, true, 12});
    setGlobal("port", static_cast<lua_Integer>(server.port()));
    runFixture("kcpclient.lua");
    EXPECT_EQ(console.count("client.connected----->>false"), 1u);
    EXPECT_EQ(NetworkManager::queues().mConnEvents.TryDequeue(), ConnEvent::Connected);

    std::optional<KSFramework::Message> echo;
    // Each round lets the client work before looking in the queue, then sleeps briefly so the
    // server can answer. The deadline turns a lost echo into a failure instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!echo && std::chrono::steady_clock::now() < deadline) {
        env.run("update()", "update");
        echo = NetworkManager::queues().mEvents.TryDequeue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->PacketId, 12);
    EXPECT_EQ(echo->MsgName, "ping");
    EXPECT_EQ(echo->ReqId, 7);
    // The explicit length 10 keeps the zero byte and what follows it.
    EXPECT_EQ(std::string(echo->Data.begin(), echo->Data.end()), std::string("ping\0bytes", 10));

    env.run("finish()", "finish");
    EXPECT_EQ(NetworkManager::queues().mConnEvents.TryDequeue(), ConnEvent::Disconnected);
    // The queue is now empty, so closing reported a single event.
    EXPECT_FALSE(NetworkManager::queues().mConnEvents.TryDequeue());
    EXPECT_EQ(server.WaitForMessages(1, std::chrono::milliseconds(100)).size(), 1u);
}

TEST_F(KCPClientGlue, BadArgumentsReachTheScriptAsErrors) {
    // 70000 is above 65535, the highest port number.
    EXPECT_NE(pcallError("KSFramework.KCPClient():ConnectServer('127.0.0.1', 70000)").find("70000"), std::string::npos);
    EXPECT_NE(pcallError("KSFramework.KCPClient():Reconnect()").find("ConnectServer"), std::string::npos);
}

}  // namespace
