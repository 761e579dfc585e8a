// GameServer — a small game server on loopback for tests and the demo.
//
// It accepts TCP clients, reads their frames and can be scripted: answer
// every client message with a server frame that carries it back (echo), push
// any bytes, split bytes over several writes with pauses, close the
// connection.  Actions on a connection run in the order they were asked for,
// one after another, on the server's own thread.  It listens on a loopback
// address only.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <asio/ip/tcp.hpp>

#include "ScriptedServer.h"
#include "WireFormat.h"

namespace gameserver {

class GameServer : public ScriptedServer {
public:
    struct Options {
        // 127.0.0.1 or ::1; anything that is not loopback is refused.
        std::string address = "127.0.0.1";
        // 0 picks any free port.
        std::uint16_t port = 0;
        bool echo = false;
        // Echo frames: their packet id and whether their body is gzip.
        std::int32_t echoPacketId = 1;
        bool echoGzip = false;
    };

    explicit GameServer(Options options);
    ~GameServer();
    void setEcho(bool echo);
    void Stop();

    // Send is one write, SendSplit several; CloseConnection shuts the
    // connection down and closes it.

    // Observations, each waiting at most `timeout`.
    // True once `count` clients have connected since the start.
    bool WaitForConnections(std::size_t count, std::chrono::milliseconds timeout);
    // The messages of the newest connection once there are `count` of them,
    // or the ones there are when the time is up.
    std::vector<Record> WaitForMessages(std::size_t count, std::chrono::milliseconds timeout);
    // Every byte the newest connection has received so far, once there are
    // at least `count`.
    Bytes WaitForBytes(std::size_t count, std::chrono::milliseconds timeout);
    // True once the client side of the newest connection has closed it.
    bool WaitForClientClose(std::chrono::milliseconds timeout);
    std::size_t connectionCount() const;

private:
    struct Connection;

    void accept();
    void read(const std::shared_ptr<Connection>& connection);
    void enqueue(std::vector<Step> steps) override;
    void enqueueOn(const std::shared_ptr<Connection>& connection, std::vector<Step> steps);
    void runSteps(const std::shared_ptr<Connection>& connection);
    std::shared_ptr<Connection> newest() const;

    Options options_;
    asio::ip::tcp::acceptor acceptor_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<Connection>> connections_;
    bool echo_;
};

}  // namespace gameserver
