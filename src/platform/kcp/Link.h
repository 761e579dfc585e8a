// Link — one KCP conversation over a UDP socket connected to its peer.
//
// connect() parses an IP literal, opens a UDP socket of that family
// connected to the peer (it sends there and receives only from there) and
// starts a control block with a random conversation id from 1 to 2^31 - 2.
// All socket work is synchronous and non-blocking inside update(), send()
// and receive(); nothing runs on another thread.  A datagram that is not a
// well-formed segment of this conversation is dropped and counted.  There is
// no handshake: the socket is connected from connect() on and stays so until
// close().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include "platform/kcp/Control.h"
#include "platform/kcp/Settings.h"

namespace kcp {

class Link {
public:
    // The largest datagram read from the socket.
    static constexpr std::size_t MaxDatagram = 65536;

    explicit Link(Settings settings = {});
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Throws std::invalid_argument for a bad IP literal and std::system_error
    // when the socket cannot be set up; a link already connected is closed
    // first.
    void connect(const std::string& address, std::uint16_t port);
    // Runs the control block's timers once they are due; nothing without a
    // socket.
    void update();
    // Queues `data` as one message and flushes: its size, 0 without queueing
    // when the segments waiting to be sent fill the send window, negative
    // without a socket.  A message too large for the receive window throws
    // std::length_error.
    int send(std::span<const std::uint8_t> data);
    // Throws as send() would for a message of `size` bytes; nothing without
    // a socket.
    void checkSize(std::size_t size) const;
    // Up to out.size() bytes of received messages, in order: while none are
    // stored, feeds waiting datagrams to the control block (acknowledging at
    // once).  0 when nothing has arrived, negative on a socket error.
    int receive(std::span<std::uint8_t> out);
    // Closes the socket and empties the receive store.
    void close();

    // Whether the link has a socket, and whether that socket is connected.
    bool hasSocket() const { return socket_ != nullptr; }
    bool connected() const { return socket_ != nullptr && connected_; }

    std::uint32_t conversation() const { return control_ ? control_->conv() : 0; }
    std::size_t waitingSegments() const { return control_ ? control_->waitingSegments() : 0; }
    std::size_t droppedDatagrams() const { return dropped_; }
    std::size_t storedBytes() const { return store_.size() - storeRead_; }
    asio::ip::udp::endpoint localEndpoint() const;

private:
    // Reads one datagram into the control block: false when none is waiting.
    bool pollDatagram(int& error);
    void moveMessagesToStore();
    static std::uint32_t now();

    Settings settings_;
    asio::io_context io_;
    std::unique_ptr<asio::ip::udp::socket> socket_;
    bool connected_ = false;
    std::unique_ptr<Control> control_;
    std::uint32_t nextUpdate_ = 0;
    std::vector<std::uint8_t> datagram_;
    std::vector<std::uint8_t> store_;
    std::size_t storeRead_ = 0;
    std::size_t dropped_ = 0;
};

}  // namespace kcp
