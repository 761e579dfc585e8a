// KcpGameServer — the loopback game server over KCP, for tests and the demo.
//
// One UDP socket; every peer address that sends a well-formed segment
// becomes a session with that segment's conversation id.  Client frames
// arrive as a stream of KCP messages; with echo on, every client message is
// answered with a KCP server frame carrying it back.  Scripted actions (send
// bytes as one message, several messages with pauses, end the session)
// run in order on the server's own thread, against the newest session.  It
// listens on a loopback address only.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <asio/ip/udp.hpp>
#include <asio/steady_timer.hpp>

#include "ScriptedServer.h"
#include "WireFormat.h"

namespace gameserver {

class KcpGameServer : public ScriptedServer {
public:
    struct Options {
        // 127.0.0.1 or ::1; anything that is not loopback is refused.
        std::string address = "127.0.0.1";
        // 0 picks any free port.
        std::uint16_t port = 0;
        bool echo = false;
        std::int32_t echoPacketId = 1;
    };

    explicit KcpGameServer(Options options);
    ~KcpGameServer();
    void Stop();

    // The actions run on the newest session.  Send is one KCP message,
    // SendSplit several (no piece may be empty); CloseConnection ends the
    // session: its peer's later datagrams are dropped unanswered, as from a
    // server that went away (KCP tells the client nothing).

    // Observations, each waiting at most `timeout`.
    bool WaitForConnections(std::size_t count, std::chrono::milliseconds timeout);
    std::vector<Record> WaitForMessages(std::size_t count, std::chrono::milliseconds timeout);
    std::size_t connectionCount() const;
    // Messages of the newest session so far.
    std::size_t messageCount() const;
    // The conversation ids of every session so far, oldest first.
    std::vector<std::uint32_t> conversations() const;
    // Datagrams that were not well-formed segments of a session, or came
    // from the peer of an ended one.
    std::size_t droppedDatagrams() const;

private:
    struct Session;

    void receive();
    void onDatagram(std::size_t size);
    void tick();
    void enqueue(std::vector<Step> steps) override;
    void checkPieces(const std::vector<std::size_t>& pieces) const override;
    void runSteps(const std::shared_ptr<Session>& session);
    std::shared_ptr<Session> newest() const;

    Options options_;
    asio::ip::udp::socket socket_;
    asio::steady_timer ticker_;
    asio::ip::udp::endpoint sender_;
    std::vector<std::uint8_t> datagram_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<Session>> sessions_;
    std::size_t dropped_ = 0;
};

}  // namespace gameserver
