// KCPClient — the game protocol over KCP: the client frames of the TCP
// client sent as KCP messages, and a stream of server frames received back.
//
// Whoever owns a client (a script) calls OnRegister once, ConnectServer,
// Update once per frame and OnRemove at the end; everything runs on the
// owner's thread and never blocks, except a ConnectServer with a host name,
// which resolves it on the spot and takes the resolver's last address.
// Received messages and connection events go to the queues of the owner's
// client world; a message beyond that world's MaxQueuedMessageBytes (the TCP
// client's bounds) fails the read.
//
// Server frame: int32 L (bytes after it) | int32 packet id | int32 request id
// | uint16 name byte count n | name | data; no compression flag, one message
// per frame.  All big-endian.
//
// Scripts see exactly one Connected per ConnectServer (or Reconnect) and one
// Disconnected per connection closed.  A frame the link refuses because its
// send window is full waits in order behind the frames refused before it and
// is handed on as acknowledgements free the window; beyond the world's
// MaxPendingFrames waiting frames a frame is dropped with an error naming
// its message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/Bytes.h"
#include "base/World.h"
#include "net/ByteBuffer.h"
#include "platform/kcp/Link.h"

namespace lua {
class Env;
}

namespace KSFramework {

class KCPClient {
public:
    // Every address of a host name, in the resolver's order, as text.
    using HostResolver = std::function<std::vector<std::string>(const std::string& host)>;

    static constexpr std::int32_t MAX_READ = 8192;

    // The KCP clients' settings in the client world.
    struct State {
        // Frames held back for a full send window, per client; read at
        // every WriteMessage.
        std::size_t MaxPendingFrames = 1024;
    };
    static State& state() { return base::World::current().get<State>(); }

    // The system's resolver, synchronous.
    static std::vector<std::string> SystemResolver(const std::string& host);

    explicit KCPClient(HostResolver resolver = SystemResolver);

    void OnRegister();
    // Opens a new link to `host` (an IP literal, or a name whose last
    // address is taken), with an empty receive buffer, and queues
    // Connected.  A name that does not resolve throws and changes nothing.
    void ConnectServer(const std::string& host, std::int32_t port);
    // Closes a live link without an event and connects again to the last
    // host and port.  Throws before any ConnectServer.
    void Reconnect();
    // Drives the link, hands on held-back frames and reads up to MAX_READ
    // bytes.  A malformed frame throws; it and the bytes behind it stay
    // buffered until the next ConnectServer.
    void Update();
    void WriteMessage(std::span<const std::uint8_t> message, const std::string& msgName, std::int32_t reqId);
    // Queues Disconnected and closes a live link; nothing when the link is
    // already closed or was never opened.
    void Close();
    void OnRemove();

    // The receive path, free of the link: cuts frames from `length` new
    // bytes and queues one message per complete frame.
    void OnReceive(const std::uint8_t* bytes, std::size_t length);

    // The current link (null before the first ConnectServer) and the frames
    // waiting for the send window.
    const kcp::Link* conn() const { return conn_.get(); }
    std::size_t pendingFrames() const { return pending_.size(); }

    std::string host;
    std::int32_t port = 0;

    // Publishes the class as KSFramework.KCPClient.
    static void RegisterGlue(lua::Env& env);

private:
    static void OnReceivedMessage(std::span<const std::uint8_t> frame);
    bool linkConnected() const { return conn_ && conn_->connected(); }
    // Hands held-back frames to the link in order until it refuses one.
    void sendPending();

    HostResolver resolver_;
    std::unique_ptr<kcp::Link> conn_;
    std::vector<std::uint8_t> byteBuffer;
    std::unique_ptr<ByteBuffer> receiveBuffer;
    bool connected = false;
    // Frames of the current link waiting for room, each with its message name.
    std::deque<std::pair<base::Bytes, std::string>> pending_;
};

}  // namespace KSFramework
