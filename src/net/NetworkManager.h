// NetworkManager — the component through which scripts use the game
// connection, and the hand-over point between the socket threads and Lua.
//
// The socket layer's completions only ever enqueue into their client world's
// two queues (NetQueues); once per frame, on the main thread, the manager
// drains them into the Lua module "Net/Network": every connection event
// first ("OnConnect", "OnDisconnect"), then every message ("OnSocket" with
// the module table, packet id, message name, request id and payload as a Lua
// string).  Until a ConnectServer binds the module, and again after
// DisposeLuaTable, nothing is delivered and the queues keep filling.  A Lua
// error in a callback is reported and ends that one call: the item it was
// given is spent, and the dispatch goes on with the next.
//
// The same component carries the game's HTTP posts (form, JSON and the
// avatar upload), each a stepped routine on it; their callbacks get (error,
// text) on the main thread, error "" meaning success; a failing callback is
// reported and ends only itself.
//
// The component exists once per client world; its creation sets Instance
// and makes the TCP client.  The Lua handles belong to the current
// environment and are used on the main thread only; a handle whose
// environment is gone counts as unbound.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Bytes.h"
#include "base/World.h"
#include "net/ConnEvent.h"
#include "net/MessageBatch.h"
#include "net/NetQueues.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/lua/Function.h"
#include "platform/lua/Table.h"

namespace lua {
class Env;
}

namespace KSFramework {

class SocketClient;

class NetworkManager : public engine::Component {
public:
    // The module bound as the receiver of network callbacks.
    static constexpr const char* LuaModulePath = "Net/Network";

    // The network manager's state in the client world.
    struct State {
        // The world's manager, set when it is created.
        engine::Ref<NetworkManager> Instance;
        // What waits for Lua; shared with the world's connections.
        std::shared_ptr<NetQueues> queues = std::make_shared<NetQueues>();
    };
    static State& state() { return base::World::current().get<State>(); }
    static NetQueues& queues() { return *state().queues; }

    // The current world's queues (NetQueues' operations of the same names).
    static void AddConnEvent(ConnEvent evt) { queues().AddConnEvent(evt); }
    static void AddEvent(std::int32_t packetId, std::string msgName, std::int32_t reqId, base::Bytes data) {
        queues().AddEvent(packetId, std::move(msgName), reqId, std::move(data));
    }
    static void CleanNetEvents() { queues().Clean(); }

    // True unless the platform reports the internet as not reachable.
    static bool HaveNetwork();
    // On Instance: unbinds the module, so that nothing is delivered until
    // the next ConnectServer; the queues and the connection are left alone.
    // Throws std::logic_error when no manager exists.
    static void DisposeLuaTable();

    // Binds "Net/Network" (imported through LuaModule), then connects.  A
    // module that fails to load, or returns no table, leaves the manager
    // unbound, starts no connect and throws.
    void ConnectServer(const std::string& host, std::int32_t port);
    void ReConnect();
    bool IsConnected();
    // Frames `bytes` with its request id and name and sends it.
    void SendMessage(const base::Bytes& bytes, const std::string& msgName, std::int32_t reqId);
    // Closes the connection (one Disconnected, if it was open) and logs it.
    void Close();

    // The TCP client, made when missing.
    SocketClient& socketClient();

    // ---- HTTP ---------------------------------------------------------------
    // (error, response text); error is "" on success.
    using HttpCallback = std::function<void(const std::string&, const std::string&)>;

    // Time-out of the posts in seconds, read when each one starts.
    std::int32_t timeout = 5;
    // The routine of the last Post, until StopConnectHttp.
    engine::RoutineHandle coroutine;

    // Posts `data` ("a=1&b=2": pieces at "&", name and value at the first
    // "=", text after a second "=" dropped) as a URL-encoded form.  A piece
    // without "=" ends the routine with an error before anything is sent.
    void Post(const std::string& url, const std::string& data, HttpCallback callback);
    // Posts `jsonParam` (no body when empty) as "application/json;charset=utf-8".
    // A null jsonParam ends the routine with an error before anything is sent.
    void PostJson(const std::string& url, const std::optional<std::string>& jsonParam, HttpCallback callback);
    // Stops the last Post if it still runs; its callback never runs.
    void StopConnectHttp();
    // The avatar upload, not yet started: a multipart form with the file part
    // "avatar" ("avatar.dat", application/octet-stream) holding `data` and
    // the text part "player_id" holding `userId`.  A 200 answer is read as
    // UploadHeadRequestData; when accepted, the data directory's `fileName`
    // replaces Head/<userId>.jpg (by rename).  Callback ("", text) for any
    // 200, ("httpError", text) otherwise.  A userId or fileName that is no
    // plain file name throws here, before any request.
    engine::Routine doPostHeadBit(const std::string& url, const base::Bytes& data, const std::string& userId,
                                  const std::string& fileName, HttpCallback callback);

    // Publishes the class as KSFramework.NetworkManager.
    static void RegisterGlue(lua::Env& env);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    // Whether a module is bound in a live environment.
    bool bound() const { return _luaTable.valid(); }
    void dispatchEvents();
    void dispatchMessages();
    // Delivers a batch taken from `queue` in `generation` to the bound
    // "OnSocket" until it is done or a callback changed the binding.
    void deliverMessages(MessageQueue& queue, std::deque<MessageBatch>& batches, std::uint64_t generation);
    void unbind();

    // Offers doPostHeadBit, run on this manager, to ResMgr.UploadHead.
    void registerAvatarUpload();
    engine::Routine doPost(std::string url, std::string data, HttpCallback callback);
    engine::Routine doPostJson(std::string url, std::optional<std::string> jsonParam, HttpCallback callback);
    engine::Routine postHeadBit(std::string url, base::Bytes data, std::string userId, std::string fileName,
                                HttpCallback callback);

    std::shared_ptr<SocketClient> socket;
    lua::Table _luaTable;
    lua::Function _onSocketFunc;
    lua::Function _onConnectFunc;
    lua::Function _onDisconnectFunc;
    // Counts unbinds; every bind starts with one.
    std::uint64_t bindings_ = 0;
};

}  // namespace KSFramework
