// KCPClient_lua — the KCP client's script names; a script that constructs
// one owns it and drives it.
#include "net/KCPClient.h"

#include "platform/lua/Class.h"

namespace KSFramework {
namespace {

void writeMessage(KCPClient& self, const base::Bytes& message, const std::string& msgName, std::int32_t reqId) {
    self.WriteMessage(message, msgName, reqId);
}

}  // namespace

void KCPClient::RegisterGlue(lua::Env& env) {
    lua::Class<KCPClient>(env, "KSFramework.KCPClient")
        .constructor<>()
        .method("OnRegister", &KCPClient::OnRegister)
        .method("ConnectServer", &KCPClient::ConnectServer)
        .method("Reconnect", &KCPClient::Reconnect)
        .method("Update", &KCPClient::Update)
        .method("WriteMessage", &writeMessage)
        .method("Close", &KCPClient::Close)
        .method("OnRemove", &KCPClient::OnRemove);
}

}  // namespace KSFramework
