// UdpRelay — forwarding with seeded loss, delay, duplication and reordering.
#include "UdpRelay.h"

#include <stdexcept>
#include <utility>

#include <asio/steady_timer.hpp>

namespace gameserver {

// Relays datagrams between a target and the latest other sender, all on the loop's one thread.
// Each receive copies its datagram out of the shared buffer, picks the direction by sender and
// rearms; relay then draws the datagram's fate, and sendLater writes it at once or from a timer.
// The counters are also read from other threads, so the mutex guards them. The first receive is
// queued before the loop starts, which gives the loop work to stay alive on.
UdpRelay::UdpRelay(asio::ip::udp::endpoint target, Options options)
    : options_(options), target_(std::move(target)), socket_(loop_.io()), buffer_(65536), random_(options.seed) {
    if (!target_.address().is_loopback())
        throw std::invalid_argument("UdpRelay: " + target_.address().to_string() + " is not a loopback address");
    const asio::ip::udp::endpoint endpoint(target_.address(), 0);
    socket_.open(endpoint.protocol());
    socket_.bind(endpoint);
    port_ = socket_.local_endpoint().port();
    receive();
    loop_.start();
}

// Joining the thread first keeps handlers that hold `this` from running while the members are
// destroyed.
UdpRelay::~UdpRelay() { loop_.stop(); }

std::size_t UdpRelay::forwarded() const {
    std::lock_guard lock(mutex_);
    return forwarded_;
}

std::size_t UdpRelay::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

// A zero rate consumes no random number, so turning a rate on shifts the draws that follow for the
// same seed.
bool UdpRelay::draw(double rate) { return rate > 0 && std::uniform_real_distribution<double>(0, 1)(random_) < rate; }

void UdpRelay::receive() {
    socket_.async_receive_from(asio::buffer(buffer_), sender_, [this](const asio::error_code& error, std::size_t n) {
        if (error == asio::error::operation_aborted) return;
        if (!error) {
            std::vector<std::uint8_t> datagram(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n));
            if (sender_ == target_) {
                // Port 0 means no client has sent yet, so the target's datagram is discarded
                // uncounted.
                if (client_.port() != 0) relay(std::move(datagram), client_);
            } else {
                client_ = sender_;
                relay(std::move(datagram), target_);
            }
        }
        receive();
    });
}

void UdpRelay::relay(std::vector<std::uint8_t> datagram, asio::ip::udp::endpoint to) {
    {
        std::lock_guard lock(mutex_);
        ++forwarded_;
        if (draw(options_.dropRate)) {
            ++dropped_;
            return;
        }
    }
    auto shared = std::make_shared<std::vector<std::uint8_t>>(std::move(datagram));
    const auto delay = options_.delay + (draw(options_.reorderRate) ? options_.reorderDelay : std::chrono::milliseconds(0));
    sendLater(shared, to, delay);
    // The copy leaves 1 ms after the first: with a 5 ms delay and a 20 ms reorder hold, at 26 ms
    // against 25.
    if (draw(options_.duplicateRate)) sendLater(shared, to, delay + std::chrono::milliseconds(1));
}

void UdpRelay::sendLater(std::shared_ptr<std::vector<std::uint8_t>> datagram, asio::ip::udp::endpoint to,
                         std::chrono::milliseconds after) {
    auto send = [this, datagram, to] {
        asio::error_code ignored;
        socket_.send_to(asio::buffer(*datagram), to, 0, ignored);
    };
    if (after.count() == 0) {
        send();
        return;
    }
    auto timer = std::make_shared<asio::steady_timer>(loop_.io(), after);
    timer->async_wait([timer, send](const asio::error_code& error) {
        if (!error) send();
    });
}

}  // namespace gameserver
