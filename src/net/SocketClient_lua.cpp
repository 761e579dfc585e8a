// SocketClient_lua — the TCP client's script names; the receive steps and
// the bounds stay the host's.
#include "net/SocketClient.h"

#include "platform/lua/Class.h"

namespace KSFramework {
namespace {

void writeMessage(SocketClient& self, const base::Bytes& message, const std::string& msgName, std::int32_t reqId) {
    self.WriteMessage(message, msgName, reqId);
}

}  // namespace

void SocketClient::RegisterGlue(lua::Env& env) {
    lua::Class<SocketClient>(env, "KSFramework.SocketClient")
        .constructor<>()
        .staticMethod("CloseSocket", &SocketClient::CloseSocket)
        .method("ConnectServer", &SocketClient::ConnectServer)
        .method("Reconnect", &SocketClient::Reconnect)
        .method("IsConnected", &SocketClient::IsConnected)
        .method("WriteMessage", &writeMessage)
        .method("Close", &SocketClient::Close)
        .method("OnRegister", &SocketClient::OnRegister)
        .method("OnRemove", &SocketClient::OnRemove);
}

}  // namespace KSFramework
