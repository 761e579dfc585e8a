// SocketClientGlueTest — KSFramework.SocketClient and KSFramework.Message
// from Lua: a script-made client without a connection, a received message's
// fields, and bad input reaching the script as errors.
#include <gtest/gtest.h>

#include <memory>

#include "GlueFixture.h"
#include "net/Message.h"
#include "net/NetworkManager.h"
#include "net/SocketClient.h"

using KSFramework::Message;
using KSFramework::NetworkManager;
using KSFramework::SocketClient;

namespace {

class SocketClientGlue : public GlueFixture {
protected:
    void SetUp() override {
        SocketClient::RegisterGlue(env);
        KSFramework::RegisterMessageGlue(env);
    }
};

TEST_F(SocketClientGlue, AScriptMadeClientWithoutAConnectionRefusesToSend) {
    env.run(R"(
        local client = KSFramework.SocketClient()
        client:OnRegister()
        assert(client:IsConnected() == false)
        client:WriteMessage("\1\2", "ping", 7)
        KSFramework.SocketClient.CloseSocket(false)
    )",
            "socket");
    EXPECT_EQ(console.count("WriteMessage failed, workSocket is disconnected!"), 1u);
    EXPECT_FALSE(NetworkManager::queues().mConnEvents.TryDequeue()) << "no connection, nothing to close";
}

TEST_F(SocketClientGlue, AMessagesFieldsAreReadableAndWritable) {
    // The zero byte in the middle shows that Data reaches Lua by length: cut at the zero it would
    // be "h", and the script's comparison would fail.
    const auto message = std::make_shared<Message>(12, "chat", 3, base::Bytes{'h', 0, 'i'});
    setGlobal("message", message);
    env.run(R"(
        assert(message.PacketId == 12 and message.ReqId == 3)
        assert(message.MsgName == "chat" and message.Data == "h\0i")
        message.ReqId = 9
        message.Data = "new"
    )",
            "message");
    EXPECT_EQ(message->ReqId, 9);
    EXPECT_EQ(message->Data, (base::Bytes{'n', 'e', 'w'}));
}

TEST_F(SocketClientGlue, BadArgumentsReachTheScriptAsErrors) {
    // Each of these calls has one argument of the wrong kind. Only the presence of an error is
    // checked, not its wording.
    EXPECT_FALSE(pcallError("KSFramework.SocketClient():WriteMessage({}, 'm', 1)").empty());
    EXPECT_FALSE(pcallError("KSFramework.SocketClient():ConnectServer('127.0.0.1', 'port')").empty());
    EXPECT_FALSE(pcallError("KSFramework.SocketClient.CloseSocket({})").empty());
}

}  // namespace
