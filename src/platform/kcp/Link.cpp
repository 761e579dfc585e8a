// Link — the UDP socket side of a KCP conversation: connect, polling reads,
// timed updates and close.
#include "platform/kcp/Link.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <stdexcept>
#include <system_error>

#include <asio/ip/address.hpp>

namespace kcp {

namespace {

// Connects a Control to a non-blocking UDP socket and offers the received messages as a stream of
// bytes. Control's output function writes to the socket, while receive() reads datagrams, feeds
// them to Control and collects finished messages in store_. Nothing runs by itself: the caller
// must keep calling update() for resends and receive() for input.
std::uint32_t randomConversation() {
    std::random_device entropy;
    // Starts at 1 because conversation() returns 0 when there is no control block.
    std::uniform_int_distribution<std::uint32_t> pick(1, 0x7FFFFFFEu);
    return pick(entropy);
}

}  // namespace

Link::Link(Settings settings) : settings_(settings) {}

Link::~Link() { close(); }

std::uint32_t Link::now() {
    using namespace std::chrono;
    // The steady clock is unaffected by changes to the system time. The cast keeps the low 32
    // bits, which wrap after about 49.7 days.
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Link::connect(const std::string& address, std::uint16_t port) {
    asio::error_code parseError;
    const asio::ip::address ip = asio::ip::make_address(address, parseError);
    if (parseError) throw std::invalid_argument("KCP connect: \"" + address + "\" is not an IP address");
    // Comes after the address check, so a bad address leaves an existing connection alone.
    close();

    auto socket = std::make_unique<asio::ip::udp::socket>(io_);
    socket->open(ip.is_v6() ? asio::ip::udp::v6() : asio::ip::udp::v4());
    socket->non_blocking(true);
    socket->connect(asio::ip::udp::endpoint(ip, port));
    // Stored only once set up, so an exception above leaves the link without a socket.
    socket_ = std::move(socket);
    connected_ = true;

    control_ = std::make_unique<Control>(randomConversation(), settings_, [this](std::span<const std::uint8_t> datagram) {
        // A datagram the socket cannot take now is lost like any other:
        // retransmission covers it.
        asio::error_code ignored;
        if (socket_) socket_->send(asio::buffer(datagram.data(), datagram.size()), 0, ignored);
    });
    datagram_.resize(MaxDatagram);
    const std::uint32_t t = now();
    // Control::flush() does nothing before the first update(), so this call is what lets send()
    // transmit at once.
    control_->update(t);
    nextUpdate_ = control_->check(t);
}

void Link::update() {
    if (!socket_) return;
    const std::uint32_t t = now();
    // The signed difference keeps the comparison right when the clock wraps.
    if (static_cast<std::int32_t>(t - nextUpdate_) < 0) return;
    control_->update(t);
    nextUpdate_ = control_->check(t);
}

int Link::send(std::span<const std::uint8_t> data) {
    if (!socket_) return -1;
    control_->checkSize(data.size());
    // Tested before queueing, so one message may pass the limit: with a send window of 32 and 31
    // segments waiting, a message of 5 is still taken.
    if (control_->waitingSegments() >= settings_.sendWindow) return 0;
    control_->send(data);
    control_->flush();
    return static_cast<int>(std::min<std::size_t>(data.size(), INT32_MAX));
}

void Link::checkSize(std::size_t size) const {
    if (control_) control_->checkSize(size);
}

bool Link::pollDatagram(int& error) {
    asio::error_code code;
    const std::size_t size = socket_->receive(asio::buffer(datagram_), 0, code);
    if (code == asio::error::would_block || code == asio::error::try_again) return false;
    if (code) {
        error = code.value();
        return false;
    }
    if (control_->input(std::span(datagram_.data(), size), now()) != InputResult::Accepted) {
        ++dropped_;
        // A dropped datagram still returns true, so that receive() goes on to the next one.
        return true;
    }
    control_->flush();
    moveMessagesToStore();
    return true;
}

void Link::moveMessagesToStore() {
    while (auto message = control_->receive()) {
        // Reuses the store once it has been read to the end. Messages are joined without
        // boundaries: two of 10 and 5 bytes can be read as 15.
        if (storeRead_ == store_.size()) {
            store_.clear();
            storeRead_ = 0;
        }
        store_.insert(store_.end(), message->begin(), message->end());
    }
}

int Link::receive(std::span<std::uint8_t> out) {
    if (!socket_) return -1;
    int error = 0;
    // Keeps reading until some message is complete, since a datagram may hold only
    // acknowledgements or part of a message.
    while (storedBytes() == 0 && pollDatagram(error)) {
    }
    if (storedBytes() == 0) return error != 0 ? -1 : 0;
    const std::size_t n = std::min({out.size(), storedBytes(), std::size_t{INT32_MAX}});
    std::memcpy(out.data(), store_.data() + storeRead_, n);
    storeRead_ += n;
    return static_cast<int>(n);
}

void Link::close() {
    if (socket_) {
        asio::error_code ignored;
        socket_->close(ignored);
        socket_.reset();
    }
    connected_ = false;
    store_.clear();
    storeRead_ = 0;
}

asio::ip::udp::endpoint Link::localEndpoint() const {
    if (!socket_) throw std::logic_error("KCP link: no socket");
    return socket_->local_endpoint();
}

}  // namespace kcp
