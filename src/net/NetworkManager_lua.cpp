// NetworkManager_lua — the network manager's script names.
#include "net/NetworkManager.h"

#include "net/SocketClient.h"
#include "platform/lua/Class.h"

namespace KSFramework {

// Binds the manager to Lua as one chained registration on the given environment. The quoted
// strings are the names scripts use, so changing one breaks scripts even if the C++ member keeps
// its name. Static entries work on the current client world, the others on the object they are
// called on. Reading socketClient goes through a getter that creates the client when there is
// none, so the read can have a side effect.
void NetworkManager::RegisterGlue(lua::Env& env) {
    lua::Class<NetworkManager>(env, "KSFramework.NetworkManager")
        .staticField("Instance", &NetworkManager::State::Instance)
        .staticMethod("HaveNetwork", &NetworkManager::HaveNetwork)
        .staticMethod("CleanNetEvents", &NetworkManager::CleanNetEvents)
        .staticMethod("DisposeLuaTable", &NetworkManager::DisposeLuaTable)
        .staticMethod("AddConnEvent", &NetworkManager::AddConnEvent)
        .staticMethod("AddEvent", &NetworkManager::AddEvent)
        .property("socketClient", [](NetworkManager& self) -> SocketClient& { return self.socketClient(); })
        .method("ConnectServer", &NetworkManager::ConnectServer)
        .method("ReConnect", &NetworkManager::ReConnect)
        .method("IsConnected", &NetworkManager::IsConnected)
        .method("SendMessage", &NetworkManager::SendMessage)
        .method("Close", &NetworkManager::Close)
        .field("timeout", &NetworkManager::timeout)
        .field("coroutine", &NetworkManager::coroutine)
        .method("Post", &NetworkManager::Post)
        .method("PostJson", &NetworkManager::PostJson)
        .method("StopConnectHttp", &NetworkManager::StopConnectHttp)
        .method("doPostHeadBit", &NetworkManager::doPostHeadBit);
}

}  // namespace KSFramework
