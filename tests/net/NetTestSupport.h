// NetTestSupport — bounded waits on the network queues and a listener whose
// connects never complete, for the net tests.
#pragma once

#include <poll.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "net/ConnEvent.h"
#include "net/Message.h"
#include "net/NetworkManager.h"

namespace nettest {

using namespace std::chrono_literals;

// Long enough for any loopback step on a loaded machine; only a failing test
// ever waits this long.
constexpr std::chrono::milliseconds kWait = 5s;

// Polls `done` until it holds or `timeout` passes; true when it held.
template <class Predicate>
bool waitUntil(Predicate done, std::chrono::milliseconds timeout = kWait) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The oldest connection event, waiting for one at most `timeout`.
inline std::optional<KSFramework::ConnEvent> nextEvent(std::chrono::milliseconds timeout = kWait) {
    std::optional<KSFramework::ConnEvent> event;
    waitUntil([&] { return (event = KSFramework::NetworkManager::queues().mConnEvents.TryDequeue()).has_value(); }, timeout);
    return event;
}

// The oldest `count` messages, or as many as arrived within `timeout`.
inline std::vector<KSFramework::Message> nextMessages(std::size_t count,
                                                      std::chrono::milliseconds timeout = kWait) {
    std::vector<KSFramework::Message> messages;
    waitUntil(
        [&] {
            while (messages.size() < count) {
                auto message = KSFramework::NetworkManager::queues().mEvents.TryDequeue();
                if (!message) break;
                messages.push_back(std::move(*message));
            }
            return messages.size() >= count;
        },
        timeout);
    return messages;
}

// A loopback listener with a full accept queue: the kernel drops further
// SYNs, so a connect to it stays under way until it is given up.
class StalledListener {
public:
    StalledListener() : acceptor_(io_), filler_(io_) {
        const asio::ip::tcp::endpoint any(asio::ip::make_address("127.0.0.1"), 0);
        acceptor_.open(any.protocol());
        acceptor_.bind(any);
        acceptor_.listen(0);
        filler_.connect(acceptor_.local_endpoint());
        // Full only once the filler sits in the accept queue, which the
        // listener reports as readable.
        pollfd ready{acceptor_.native_handle(), POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(kWait.count())) != 1)
            throw std::runtime_error("StalledListener: the filler connection never reached the accept queue");
    }
    unsigned short port() const { return acceptor_.local_endpoint().port(); }

private:
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    asio::ip::tcp::socket filler_;
};

}  // namespace nettest
