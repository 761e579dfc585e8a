// KCPClient — connect, update, send and close of the game connection over
// KCP, and its receive path.
#include "net/KCPClient.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include <asio/io_context.hpp>
#include <asio/ip/address.hpp>
#include <asio/ip/udp.hpp>

#include "base/Console.h"
#include "net/FrameCutter.h"
#include "net/Message.h"
#include "net/NetworkManager.h"
#include "net/SocketClient.h"

namespace KSFramework {

// Runs a KCP connection from the owner's calls: ConnectServer puts a fresh link in conn_, Update
// drives it, and WriteMessage builds frames that wait in pending_ when the link refuses them.
// Received bytes go from Update through OnReceive, which cuts them into frames, to
// OnReceivedMessage, which queues them in NetworkManager. Comparing the connected flag with the
// link's own state tells when a connection event is due.
std::vector<std::string> KCPClient::SystemResolver(const std::string& host) {
    asio::io_context io;
    asio::ip::udp::resolver resolver(io);
    asio::error_code error;
    const auto results = resolver.resolve(host, "", error);
    if (error) throw std::runtime_error("ConnectServer: cannot resolve \"" + host + "\": " + error.message());
    std::vector<std::string> addresses;
    for (const auto& entry : results) addresses.push_back(entry.endpoint().address().to_string());
    return addresses;
}

KCPClient::KCPClient(HostResolver resolver) : resolver_(std::move(resolver)), byteBuffer(MAX_READ) {}

// ConnectServer renews this buffer only if it exists, and OnReceive throws without it, so
// connecting alone does not enable reading.
void KCPClient::OnRegister() { receiveBuffer = std::make_unique<ByteBuffer>(); }

void KCPClient::ConnectServer(const std::string& host, std::int32_t port) {
    // Keeps the 16-bit cast below exact: 65536 would otherwise wrap to port 0.
    if (port < 0 || port > 65535)
        throw std::out_of_range("ConnectServer: port " + std::to_string(port) + " is outside 0 to 65535");
    this->host = host;
    this->port = port;

    asio::error_code notLiteral;
    // Only the error code matters: an IP literal skips the resolver. For a name resolving to A, B,
    // C the address taken is C.
    asio::ip::make_address(host, notLiteral);
    std::string address = host;
    if (notLiteral) {
        const std::vector<std::string> addresses = resolver_(host);
        if (addresses.empty()) throw std::runtime_error("ConnectServer: no address found for host \"" + host + "\"");
        address = addresses.back();
    }

    // Built in a local, so that if connecting throws, conn_, the waiting frames and the receive
    // buffer still belong to the previous link.
    auto link = std::make_unique<kcp::Link>();
    link->connect(address, static_cast<std::uint16_t>(port));
    connected = false;
    conn_ = std::move(link);
    pending_.clear();
    // The old link's bytes (a malformed frame among them) are no part of
    // the new one's stream.
    if (receiveBuffer) receiveBuffer = std::make_unique<ByteBuffer>();
    NetworkManager::AddConnEvent(ConnEvent::Connected);
    // The Connected just queued stands for this link: Update's edge
    // detection must not report it a second time.
    connected = true;
}

void KCPClient::Reconnect() {
    if (!conn_) throw std::logic_error("Reconnect: no ConnectServer before it");
    if (linkConnected()) conn_->close();
    // Cleared first, so that if ConnectServer throws, the next Update has no Disconnected to
    // report for the link closed here.
    connected = false;
    ConnectServer(host, port);
}

void KCPClient::Update() {
    if (!conn_) return;
    conn_->update();
    // Setting the flag along with the event means a link that stays down yields one Disconnected,
    // however many updates follow.
    if (connected && !linkConnected()) {
        connected = false;
        NetworkManager::AddConnEvent(ConnEvent::Disconnected);
    } else if (!connected && linkConnected()) {
        connected = true;
        NetworkManager::AddConnEvent(ConnEvent::Connected);
    }
    sendPending();
    const int n = conn_->receive(byteBuffer);
    if (n > 0) OnReceive(byteBuffer.data(), static_cast<std::size_t>(n));
}

void KCPClient::sendPending() {
    while (!pending_.empty() && linkConnected()) {
        // A return of 0 is a refusal. The frame is popped only once accepted, so a refused one
        // keeps its place at the front.
        if (conn_->send(pending_.front().first) == 0) return;
        pending_.pop_front();
    }
}

void KCPClient::WriteMessage(std::span<const std::uint8_t> message, const std::string& msgName, std::int32_t reqId) {
    try {
        base::Bytes frame = SocketClient::BuildFrame(message, msgName, reqId);
        if (!linkConnected()) {
            base::Console::error("client.connected----->>false");
            return;
        }
        base::Console::log("WriteMessage: " + std::to_string(frame.size()));
        // A frame the link could never take fails now, not when its turn comes.
        conn_->checkSize(frame.size());
        // Frames held back go first, so that the peer sees them in call order.
        if (pending_.empty() && conn_->send(frame) != 0) return;
        // Reached when frames already wait or the link just refused this one. With a limit of
        // 1024, the frame that finds 1024 waiting is dropped.
        if (pending_.size() >= state().MaxPendingFrames) {
            base::Console::error("WriteMessage: send window full and " + std::to_string(pending_.size()) +
                                   " frames waiting, message \"" + msgName + "\" dropped");
            return;
        }
        pending_.emplace_back(std::move(frame), msgName);
    } catch (const std::exception& e) {
        base::Console::error(e.what());
    }
}

void KCPClient::Close() {
    // A second Close, or one after Update noticed the loss, queues no further event. conn_ is
    // kept, so Reconnect still works afterwards.
    if (connected) {
        connected = false;
        NetworkManager::AddConnEvent(ConnEvent::Disconnected);
    }
    if (linkConnected()) conn_->close();
    pending_.clear();
}

void KCPClient::OnRemove() {
    Close();
    if (receiveBuffer) receiveBuffer->Close();
    receiveBuffer.reset();
}

void KCPClient::OnReceive(const std::uint8_t* bytes, std::size_t length) {
    if (!receiveBuffer) throw std::logic_error("KCPClient: OnRegister must come before the first read");
    CutFrames(*receiveBuffer, bytes, length,
              [](std::span<const std::uint8_t> frame, bool /*waited*/) { OnReceivedMessage(frame); });
}

void KCPClient::OnReceivedMessage(std::span<const std::uint8_t> frame) {
    base::Bytes body(frame.begin(), frame.end());
    ByteBuffer reader{std::span<std::uint8_t>(body)};
    const std::int32_t packetId = reader.ReadInt32();
    const std::int32_t reqId = reader.ReadInt32();
    std::string name = reader.ReadString();
    // What follows the name is the payload: a 20-byte frame with a 3-byte name has used 4 + 4 + 2
    // + 3 = 13 bytes, leaving 7.
    const auto rest = static_cast<std::int32_t>(reader.stream->Length() - reader.stream->Position());
    // Comes before the name is moved away, because the footprint needs its size.
    SocketClient::CheckQueueRoom(NetworkManager::queues().mEvents.Bytes(),
                                 MessageFootprint::of(name.size(), static_cast<std::size_t>(rest)),
                                 SocketClient::state().bounds.MaxQueuedMessageBytes);
    NetworkManager::AddEvent(packetId, std::move(name), reqId, reader.ReadBytes(rest));
}

}  // namespace KSFramework
