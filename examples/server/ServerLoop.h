// ServerLoop — the I/O context of a loopback server and the thread that
// runs it: the server builds its sockets on io(), starts the loop once they
// are ready and stops it before it closes them.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include <asio/io_context.hpp>
#include <asio/ip/address.hpp>

namespace gameserver {

class ServerLoop {
public:
    ServerLoop() = default;
    ServerLoop(const ServerLoop&) = delete;
    ServerLoop& operator=(const ServerLoop&) = delete;

    asio::io_context& io() { return io_; }
    void start();
    // Stops the context and waits for its thread; true the first time only,
    // so that the server closes its sockets once.
    bool stop();

    // `text` as an address; throws std::invalid_argument, naming `server`,
    // for one that is not loopback.
    static asio::ip::address loopback(const std::string& server, const std::string& text);

private:
    asio::io_context io_;
    std::thread thread_;
    std::atomic<bool> stopped_ = false;
};

}  // namespace gameserver
