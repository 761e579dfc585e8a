// ServerLoop — starting and stopping a server's thread.
#include "ServerLoop.h"

#include <stdexcept>

namespace gameserver {

// Runs the context on one thread; io_.run() returns once no work is pending, so a server must
// queue its first operation before start.
void ServerLoop::start() {
    thread_ = std::thread([this] { io_.run(); });
}

bool ServerLoop::stop() {
    // The exchange admits one caller, so the thread is joined once.
    if (stopped_.exchange(true)) return false;
    io_.stop();
    thread_.join();
    return true;
}

asio::ip::address ServerLoop::loopback(const std::string& server, const std::string& text) {
    const asio::ip::address address = asio::ip::make_address(text);
    if (!address.is_loopback()) throw std::invalid_argument(server + ": " + text + " is not a loopback address");
    return address;
}

}  // namespace gameserver
