// UdpRelay — a lossy UDP relay on loopback between one client and a server,
// for tests and benchmarks of the KCP path.
//
// Datagrams from the client (the latest sender that is not the server) go to
// the target, datagrams from the target go back to that client.  Each
// datagram, in either direction, is dropped, delayed, duplicated or held
// back behind later ones at the rates given, drawn from a generator seeded
// with `seed`, so that a run can be repeated.  Runs on its own thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include <asio/ip/udp.hpp>

#include "ServerLoop.h"

namespace gameserver {

class UdpRelay {
public:
    struct Options {
        double dropRate = 0;
        double duplicateRate = 0;
        // Share of datagrams held back by `reorderDelay` on top of `delay`,
        // so that later ones overtake them.
        double reorderRate = 0;
        std::chrono::milliseconds delay{0};
        std::chrono::milliseconds reorderDelay{20};
        std::uint32_t seed = 1;
    };

    // Listens on an ephemeral port of `target`'s loopback address.
    UdpRelay(asio::ip::udp::endpoint target, Options options);
    ~UdpRelay();
    UdpRelay(const UdpRelay&) = delete;
    UdpRelay& operator=(const UdpRelay&) = delete;

    std::uint16_t port() const { return port_; }

    // Counts so far: datagrams seen and dropped, both directions.
    std::size_t forwarded() const;
    std::size_t dropped() const;

private:
    void receive();
    void relay(std::vector<std::uint8_t> datagram, asio::ip::udp::endpoint to);
    void sendLater(std::shared_ptr<std::vector<std::uint8_t>> datagram, asio::ip::udp::endpoint to,
                   std::chrono::milliseconds after);
    bool draw(double rate);

    Options options_;
    asio::ip::udp::endpoint target_;
    ServerLoop loop_;
    asio::ip::udp::socket socket_;
    std::uint16_t port_ = 0;
    asio::ip::udp::endpoint sender_;
    asio::ip::udp::endpoint client_;
    std::vector<std::uint8_t> buffer_;
    std::mt19937 random_;

    mutable std::mutex mutex_;
    std::size_t forwarded_ = 0;
    std::size_t dropped_ = 0;
};

}  // namespace gameserver
