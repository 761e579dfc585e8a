// ScriptedServer — what the loopback game servers share: a loopback address
// and port, the thread that runs them, and the scripted actions on the
// newest connection, queued behind its earlier actions and run in order on
// that thread.  Each server says how it queues steps and how it sends and
// ends a connection.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <asio/ip/address.hpp>

#include "ScriptedSteps.h"
#include "ServerLoop.h"
#include "WireFormat.h"

namespace gameserver {

class ScriptedServer {
public:
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::uint16_t port() const { return port_; }
    const asio::ip::address& address() const { return address_; }

    // Bytes in one send.
    void Send(Bytes bytes);
    // Bytes in several sends: the first `pieces` sizes, then whatever is
    // left, with `pause` before every send after the first.
    void SendSplit(Bytes bytes, std::vector<std::size_t> pieces, std::chrono::milliseconds pause);
    // Ends the connection.
    void CloseConnection();

protected:
    // `name` names the server in its errors; `address` must be loopback.
    ScriptedServer(std::string name, const std::string& address);
    ~ScriptedServer() = default;

    // Queues `steps` on the newest connection.
    virtual void enqueue(std::vector<Step> steps) = 0;
    // Throws std::invalid_argument for piece sizes the server cannot send.
    virtual void checkPieces(const std::vector<std::size_t>& pieces) const;

    const std::string name_;
    ServerLoop loop_;
    const asio::ip::address address_;
    std::uint16_t port_ = 0;
};

}  // namespace gameserver
