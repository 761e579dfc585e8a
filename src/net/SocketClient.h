// SocketClient — the client's one TCP connection to the game server, and the
// game protocol's frame format in both directions.
//
// Resolution, connect, send and receive complete on one worker thread that
// serves every client world.  They never touch Lua, the engine or a world:
// only what a connection captured as it started, its world's Link (the
// queues through which every received message and connection event reaches
// that world's main thread) and the world's receive bounds.  A world has
// one connection (`current`), shared by all its SocketClients and closed,
// without an event, when the world ends.  Failures never escape as errors:
// they are logged and end the connection with a Disconnected event where
// the event table says so.
//
// Client frame: int32 L (bytes after it) | int32 request id | uint16 name
// byte count n | name | payload.  Server frame: int32 L | flag byte (1 =
// gzip) | body; plain body: int32 packet id, then records of int32 R | int32
// request id | uint16 n | name | data, until the body ends.  All big-endian.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/Bytes.h"
#include "base/World.h"
#include "net/ByteBuffer.h"
#include "net/Message.h"
#include "net/NetQueues.h"
#include "net/ReadBatch.h"
#include "net/ReceiveBounds.h"
#include "net/ResolveState.h"
#include "net/StateObject.h"

namespace lua {
class Env;
}

namespace KSFramework {

// Shared from itself so that the manager's client crosses to scripts as
// that client (NetworkManager.socketClient).
class SocketClient : public std::enable_shared_from_this<SocketClient> {
public:
    // A world's game connection as the worker's completions see it: they
    // hold it, so that what they queue reaches the world that opened the
    // connection, and a connect that completes after the world ended is
    // given up.
    class Link {
    public:
        explicit Link(std::shared_ptr<NetQueues> queues) : queues(std::move(queues)) {}

        const std::shared_ptr<NetQueues> queues;
        // Whether a connect is under way.
        std::atomic<bool> connecting{false};

        // The live connection (null before the first connect).  Replaced on
        // the worker thread and read everywhere, each read one step.
        std::shared_ptr<StateObject> current() const;
        // Makes `state` the live connection; false, leaving it out, once the
        // link has ended.
        bool publish(std::shared_ptr<StateObject> state);
        // Ends the link and hands back its last live connection.
        std::shared_ptr<StateObject> end();

    private:
        mutable std::mutex lock_;
        std::shared_ptr<StateObject> current_;
        bool ended_ = false;
    };

    // The TCP client's state in the client world.
    struct State {
        State();
        // Closes the world's connection without an event.
        ~State();
        State(const State&) = delete;
        State& operator=(const State&) = delete;

        // Taken by each connection as it starts, and by each direct OnReceive.
        ReceiveBounds bounds;
        const std::shared_ptr<Link> link;
        // What bytes fed to OnReceive keep from read to read.
        ReadBatch batch;
    };
    static State& state() { return base::World::current().get<State>(); }

    // The one check of the queue bound, for every receive path: throws
    // std::length_error when a message of `footprint` bytes would take the
    // `waiting` bytes of undelivered messages beyond `maxBytes`.
    static void CheckQueueRoom(std::size_t waiting, std::size_t footprint, std::size_t maxBytes) {
        if (footprint > maxBytes || waiting > maxBytes - footprint) queueFull(maxBytes);
    }
    // Sets the world's MaxFrameRecords and MaxQueuedMessageBytes from the
    // build settings of those names; a value that is not a whole number
    // above 0 throws std::invalid_argument naming the setting and sets
    // neither.
    static void LoadBounds();

    SocketClient() = default;

    // Resolves `host` and connects to its first address; ignored while a
    // connect is under way.  An empty host fails at once.
    void ConnectServer(const std::string& host, std::int32_t port);
    // Replaces a live connection (no Disconnected) by a new one to the last
    // host and port; ignored while a connect is under way.
    void Reconnect();
    bool IsConnected() const;
    // Frames one message and sends it; without a connected socket only logs
    // and closes.
    void WriteMessage(std::span<const std::uint8_t> message, const std::string& msgName, std::int32_t reqId);
    void Close(bool dispatchEvent);
    // The client frame of one message; a name or payload too large for the
    // frame's length fields throws std::length_error.
    static base::Bytes BuildFrame(std::span<const std::uint8_t> message, const std::string& msgName,
                                    std::int32_t reqId);
    // Closes the world's `current` once; queues Disconnected when asked and
    // no connect is under way.
    static void CloseSocket(bool dispatchEvent);
    void OnRegister();
    void OnRemove();

    // Publishes the class as KSFramework.SocketClient.
    static void RegisterGlue(lua::Env& env);

    // The world's live connection (null before the first connect) and
    // whether a connect is under way.
    static std::shared_ptr<StateObject> current() { return state().link->current(); }
    static bool tryConnecting() { return state().link->connecting; }

    // The receive path, free of sockets: appends `length` bytes to
    // `receiveBuffer`, unpacks every complete frame in order, queues their
    // messages in the world's queue and keeps the incomplete tail, within
    // the world's bounds.  Malformed input throws; the messages of earlier
    // frames and records are queued by then.
    static void OnReceive(ByteBuffer& receiveBuffer, const std::uint8_t* bytes, std::size_t length);

    std::string serverHost;
    std::int32_t serverPort = 0;

private:
    using LinkRef = std::shared_ptr<Link>;

    [[noreturn, gnu::cold]] static void queueFull(std::size_t maxBytes);
    // OnReceive on the stream whose batch is `batch`.
    static void receive(ReadBatch& batch, ByteBuffer& receiveBuffer, const std::uint8_t* bytes, std::size_t length);
    // Adds the messages of one frame (everything after its length field) to
    // the read's batch; a malformed frame, or one beyond the batch's bounds,
    // throws after its earlier records.  A `waited` frame lies in the
    // batch's waited storage.
    static void OnReceivedMessage(std::span<const std::uint8_t> frame, bool waited, ReadBatch& batch);
    void GetHostAddressesAsync(const std::string& host);
    static void GetHostAddressesCallback(const LinkRef& link, const std::shared_ptr<ResolveState>& state,
                                         const asio::error_code& error, std::int32_t port,
                                         const ReceiveBounds& bounds);
    static void doConnectServer(const LinkRef& link, const asio::ip::address& ipAddress, std::int32_t port,
                                const ReceiveBounds& bounds);
    static void ConnectCallback(const LinkRef& link, const std::shared_ptr<StateObject>& state,
                                const asio::error_code& error);
    static void startReceive(const LinkRef& link, const std::shared_ptr<StateObject>& state);
    static void ReceiveCallback(const LinkRef& link, const std::shared_ptr<StateObject>& state,
                                const asio::error_code& error, std::size_t bytesRead);
    static void startSend(const LinkRef& link, const std::shared_ptr<StateObject>& state);
    static void SendCallback(const LinkRef& link, const std::shared_ptr<StateObject>& state,
                             const asio::error_code& error, std::size_t bytesSent);
    // CloseSocket on `link`'s live connection.
    static void closeCurrent(const LinkRef& link, bool dispatchEvent);
    // Closes `state`, a connection of `link`, once; CloseSocket's rules.
    static void close(const LinkRef& link, const std::shared_ptr<StateObject>& state, bool dispatchEvent);
};

}  // namespace KSFramework
