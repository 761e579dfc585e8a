// SocketClient — the client's one TCP connection to the game server, and the
// game protocol's frame format in both directions.
//
// Resolution, connect, send and receive complete on one worker thread; they
// never touch Lua or the engine, only NetworkManager's queues, through which
// every received message and every connection event reaches the main thread.
// The connection is process-wide (`current`), whatever the number of clients.
// Failures never escape as errors: they are logged and end the connection
// with a Disconnected event where the event table says so.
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
#include <span>
#include <string>
#include <vector>

#include "base/Bytes.h"
#include "net/ByteBuffer.h"
#include "net/Message.h"
#include "net/ResolveState.h"
#include "net/StateObject.h"

namespace lua {
class Env;
}

namespace KSFramework {

class SocketClient {
public:
    // A gzip frame whose body would inflate beyond this many bytes is an
    // unpacking failure.  Read by the worker thread at every frame.
    static inline std::atomic<std::size_t> MaxUnzippedFrameBytes{std::size_t{64} << 20};
    // A frame of more records than this is an unpacking failure, however
    // small it is: a gzip frame of tiny records would otherwise become
    // millions of messages.  Read by the worker thread at every frame.
    static inline std::atomic<std::size_t> MaxFrameRecords{65536};
    // Received messages waiting for Lua (NetworkManager::mEvents.Bytes() at
    // the read's first record, with those of the read being unpacked) never exceed
    // this many bytes: a record beyond it is an unpacking failure.  Read by
    // the worker thread at every frame.
    static inline std::atomic<std::size_t> MaxQueuedMessageBytes{std::size_t{256} << 20};
    // The one check of that bound, for every receive path: throws
    // std::length_error when a message of `footprint` bytes would take the
    // `waiting` bytes of undelivered messages beyond `maxBytes`.
    static void CheckQueueRoom(std::size_t waiting, std::size_t footprint, std::size_t maxBytes) {
        if (footprint > maxBytes || waiting > maxBytes - footprint) queueFull(maxBytes);
    }
    // Sets the two bounds above from the build settings "MaxFrameRecords"
    // and "MaxQueuedMessageBytes"; a value that is not a whole number above
    // 0 throws std::invalid_argument naming the setting.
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
    // Closes `current` once; queues Disconnected when asked and no connect is
    // under way.
    static void CloseSocket(bool dispatchEvent);
    void OnRegister();
    void OnRemove();

    // Publishes the class as KSFramework.SocketClient.
    static void RegisterGlue(lua::Env& env);

    // The live connection (null before the first connect) and whether a
    // connect is under way.
    static std::shared_ptr<StateObject> current();
    static bool tryConnecting();

    // The receive path, free of sockets: appends `length` bytes to
    // `receiveBuffer`, unpacks every complete frame in order, queues their
    // messages and keeps the incomplete tail.  Malformed input throws; the
    // messages of earlier frames and records are queued by then.
    static void OnReceive(ByteBuffer& receiveBuffer, const std::uint8_t* bytes, std::size_t length);

    std::string serverHost;
    std::int32_t serverPort = 0;

private:
    struct ReadBatch;
    [[noreturn, gnu::cold]] static void queueFull(std::size_t maxBytes);
    // Adds the messages of one frame (everything after its length field) to
    // the read's batch; a malformed frame, or one beyond the bounds above,
    // throws after its earlier records.  A `waited` frame lies in the
    // batch's waited storage.
    static void OnReceivedMessage(std::span<const std::uint8_t> frame, bool waited, ReadBatch& batch);
    void GetHostAddressesAsync(const std::string& host);
    static void GetHostAddressesCallback(const std::shared_ptr<ResolveState>& state, const asio::error_code& error,
                                         std::int32_t port);
    static void doConnectServer(const asio::ip::address& ipAddress, std::int32_t port);
    static void ConnectCallback(const std::shared_ptr<StateObject>& state, const asio::error_code& error);
    static void startReceive(const std::shared_ptr<StateObject>& state);
    static void ReceiveCallback(const std::shared_ptr<StateObject>& state, const asio::error_code& error,
                                std::size_t bytesRead);
    static void startSend(const std::shared_ptr<StateObject>& state);
    static void SendCallback(const std::shared_ptr<StateObject>& state, const asio::error_code& error,
                             std::size_t bytesSent);
};

}  // namespace KSFramework
