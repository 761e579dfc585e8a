// NetworkManager — the queues, binding "Net/Network" and the per-frame
// dispatch into it.
#include "net/NetworkManager.h"

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/Console.h"
#include "base/Log.h"
#include "net/Protocal.h"
#include "net/SocketClient.h"
#include "resources/AvatarUpload.h"
#include "platform/engine/Engine.h"
#include "platform/lua/BoundMethod.h"
#include "platform/lua/Callback.h"
#include "platform/lua/Env.h"
#include "platform/lua/MethodPass.h"
#include "platform/lua/ScriptCallback.h"
#include "platform/lua/Value.h"
#include "util/Util.h"

namespace KSFramework {

// ---- Statics ------------------------------------------------------------------

bool NetworkManager::HaveNetwork() {
    return engine::Engine::current().settings().reachability != engine::Reachability::NotReachable;
}

void NetworkManager::DisposeLuaTable() {
    NetworkManager* manager = state().Instance.get();
    if (!manager) throw std::logic_error("NetworkManager.DisposeLuaTable: no network manager exists");
    lua::Table table = std::move(manager->_luaTable);
    manager->unbind();
    table.dispose();
}

// ---- Script operations --------------------------------------------------------

void NetworkManager::ConnectServer(const std::string& host, std::int32_t port) {
    unbind();
    const lua::Value module = Util::RequireScriptEnvironment("NetworkManager.ConnectServer").import(LuaModulePath);
    if (module.type() != lua::Value::Type::Table)
        throw std::runtime_error(std::string("NetworkManager.ConnectServer: the module \"") + LuaModulePath +
                                 "\" returned " + module.typeName() + ", not a table; nothing is connected");
    _luaTable = module.asTable();
    _onSocketFunc = _luaTable.function("OnSocket");
    _onConnectFunc = _luaTable.function(Protocal::Connect);
    _onDisconnectFunc = _luaTable.function(Protocal::Disconnect);
    socketClient().ConnectServer(host, port);
}

void NetworkManager::ReConnect() { socketClient().Reconnect(); }

bool NetworkManager::IsConnected() { return socketClient().IsConnected(); }

void NetworkManager::SendMessage(const base::Bytes& bytes, const std::string& msgName, std::int32_t reqId) {
    socketClient().WriteMessage(bytes, msgName, reqId);
}

void NetworkManager::Close() {
    SocketClient::CloseSocket(true);
    base::Console::log("=================Close  socket  =================");
}

SocketClient& NetworkManager::socketClient() {
    if (!socket) socket = std::make_shared<SocketClient>();
    return *socket;
}

void NetworkManager::unbind() {
    ++bindings_;
    _luaTable = lua::Table();
    _onSocketFunc = lua::Function();
    _onConnectFunc = lua::Function();
    _onDisconnectFunc = lua::Function();
}

// ---- Engine call-ins ----------------------------------------------------------

void NetworkManager::awake() {
    state().Instance = this;
    socket = std::make_shared<SocketClient>();
    registerAvatarUpload();
}

void NetworkManager::update() {
    // Errors the socket worker logged reach their subscribers here, on the main thread.
    Log::DeliverPendingErrors();
    dispatchEvents();
    dispatchMessages();
}

// Both loops look at the binding again after every callback: a callback may
// unbind the module (DisposeLuaTable) or bind it anew (ConnectServer), and
// what is left then waits or goes to the new binding.
void NetworkManager::dispatchEvents() {
    ConcurrentQueue<ConnEvent>& events = queues().mConnEvents;
    while (bound()) {
        const std::optional<ConnEvent> evt = events.TryDequeue();
        if (!evt) return;
        const bool connected = *evt == ConnEvent::Connected;
        // A copy: the callback may bind the module anew.
        const lua::Function callback = connected ? _onConnectFunc : _onDisconnectFunc;
        if (!callback) continue;
        lua::callGuarded(connected ? "Net/Network.OnConnect" : "Net/Network.OnDisconnect",
                         [&] { lua::invoke(callback, _luaTable); });
    }
}

void NetworkManager::dispatchMessages() {
    MessageQueue& queue = queues().mEvents;
    std::deque<MessageBatch> batches;
    while (bound()) {
        const std::uint64_t generation = queue.TakeAll(batches);
        if (batches.empty()) return;
        // No receiver: the messages are consumed and dropped.
        if (!_onSocketFunc) {
            batches.clear();
            continue;
        }
        deliverMessages(queue, batches, generation);
    }
}

// "OnSocket" bound to the module table once for the batch, and one pass
// of calls, so that a message costs pushing its values and one protected
// call.  Whatever is left when the batch stops early (a callback that
// changed the binding) goes back to the front of the queue; a
// CleanNetEvents from a callback or a socket thread drops it.
void NetworkManager::deliverMessages(MessageQueue& queue, std::deque<MessageBatch>& batches,
                                     std::uint64_t generation) {
    struct Rest {
        MessageQueue& queue;
        std::deque<MessageBatch>& batches;
        std::uint64_t generation;
        ~Rest() { queue.PutBack(batches, generation); }
    } rest{queue, batches, generation};
    const std::uint64_t binding = bindings_;
    const lua::BoundMethod onSocket(_onSocketFunc, _luaTable);
    lua::MethodPass pass(4);
    pass.hold(onSocket);
    for (; !batches.empty(); batches.pop_front()) {
        MessageBatch& batch = batches.front();
        while (!batch.Empty()) {
            if (queue.ClearedSince(generation)) {
                batches.clear();
                return;
            }
            // The record, its name and payload stay readable once consumed.
            const MessageBatch::Record& message = batch.Front();
            batch.PopFront();
            queue.Delivered(batch.Footprint(message));
            lua::callGuarded("Net/Network.OnSocket", [&] {
                pass.call(onSocket, message.packetId, batch.Name(message), message.reqId, batch.Data(message));
            });
            if (bindings_ != binding) return;
        }
    }
}

void NetworkManager::onDestroy() {
    if (state().Instance.get() == this) AvatarUpload::Withdraw();
    SocketClient::CloseSocket(true);
    base::Console::log("~NetworkManager was destroy");
}

}  // namespace KSFramework
