// GameServer — accept loop, frame reading, echo and scripted writes.
#include "GameServer.h"

#include <array>
#include <deque>
#include <stdexcept>
#include <utility>

#include <asio/post.hpp>
#include <asio/write.hpp>

namespace gameserver {

// State of one accepted client. The pending handlers hold it by shared_ptr, so it outlives any
// read, pause or write under way. Fields fall into two groups: those only the server thread
// touches, without a lock, and those that waiting callers read under the mutex.
struct GameServer::Connection {
    explicit Connection(asio::io_context& io) : socket(io), timer(io) {}

    asio::ip::tcp::socket socket;
    asio::steady_timer timer;
    std::array<std::uint8_t, 8192> readBuffer{};

    // Server thread only.
    Bytes unread;
    // The front step is the one in progress. It stays here until its write completes, because asio
    // reads straight from its bytes.
    std::deque<Step> steps;
    // True from the start of the front step's pause until that step is done, so at most one write
    // is pending on the socket.
    bool running = false;
    bool closed = false;

    // Under the server's mutex.
    Bytes received;
    std::vector<Record> messages;
    bool clientClosed = false;
};

// The base takes the address before options is moved from, and options_ is set before echo_ reads
// it. The loop starts last, once the acceptor is listening and the first accept is queued.
GameServer::GameServer(Options options)
    : ScriptedServer("GameServer", options.address), options_(std::move(options)), acceptor_(loop_.io()),
      echo_(options_.echo) {
    const asio::ip::tcp::endpoint endpoint(address_, options_.port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen();
    // With port 0 the system picks the port at bind, so the real number is read back from the
    // socket.
    port_ = acceptor_.local_endpoint().port();
    accept();
    loop_.start();
}

// The thread must end here, while the mutex, the acceptor and the connections its handlers use
// still exist; the base part is destroyed after them.
GameServer::~GameServer() { Stop(); }

void GameServer::Stop() {
    if (!loop_.stop()) return;
    // The server thread has ended: nothing else touches the sockets now.
    asio::error_code ignored;
    acceptor_.close(ignored);
    std::lock_guard lock(mutex_);
    for (const auto& connection : connections_) connection->socket.close(ignored);
    changed_.notify_all();
}

void GameServer::setEcho(bool echo) {
    std::lock_guard lock(mutex_);
    echo_ = echo;
}

// Keeps one accept pending: each success starts reading from the client and then queues the next
// accept. The connection is made beforehand because asio accepts into its socket.
void GameServer::accept() {
    auto connection = std::make_shared<Connection>(loop_.io());
    acceptor_.async_accept(connection->socket, [this, connection](const asio::error_code& error) {
        if (error) return;
        asio::error_code ignored;
        // With Nagle's algorithm off, a small write does not wait for the acknowledgement of the
        // one before, so split sends are not held back and merged.
        connection->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        {
            std::lock_guard lock(mutex_);
            connections_.push_back(connection);
        }
        changed_.notify_all();
        read(connection);
        accept();
    });
}

// Keeps one read pending per connection, so readBuffer can be reused: its bytes are copied out
// before the next read starts.
void GameServer::read(const std::shared_ptr<Connection>& connection) {
    connection->socket.async_read_some(
        asio::buffer(connection->readBuffer), [this, connection](const asio::error_code& error, std::size_t n) {
            if (error) {
                // A read that fails after the server closed the connection
                // itself says nothing about the client.
                std::lock_guard lock(mutex_);
                connection->clientClosed = !connection->closed;
                changed_.notify_all();
                return;
            }
            const auto* bytes = connection->readBuffer.data();
            // A TCP read may end inside a frame, so bytes join what earlier reads left: a 10-byte
            // frame can arrive as 4 bytes and then 6.
            connection->unread.insert(connection->unread.end(), bytes, bytes + n);
            std::vector<Record> messages;
            bool malformed = false;
            try {
                messages = WireFormat::TakeClientFrames(connection->unread);
            } catch (const std::exception&) {
                malformed = true;
            }
            bool echo = false;
            {
                // Raw bytes and messages change under one lock, so a waiter sees both or neither.
                // The echo flag is copied here so that frames are built without holding the mutex.
                std::lock_guard lock(mutex_);
                connection->received.insert(connection->received.end(), bytes, bytes + n);
                connection->messages.insert(connection->messages.end(), messages.begin(), messages.end());
                echo = echo_;
            }
            changed_.notify_all();
            if (echo)
                for (const Record& message : messages)
                    enqueueOn(connection,
                              {Step{WireFormat::ServerFrame(options_.echoPacketId, {message}, options_.echoGzip)}});
            // The closing step goes behind the steps already queued, such as echoes of earlier
            // messages. No further read is started, so nothing after the bad bytes is parsed.
            if (malformed) enqueueOn(connection, {Step{{}, {}, true}});
            else read(connection);
        });
}

// Connections stay in the list after they close, so a closed one can still be the newest.
std::shared_ptr<GameServer::Connection> GameServer::newest() const {
    std::lock_guard lock(mutex_);
    if (connections_.empty()) throw std::logic_error("GameServer: no client has connected");
    return connections_.back();
}

// The connection is chosen now, on the caller's thread, so a client that connects before the
// posted handler runs does not get these steps. With no client the exception reaches the caller.
void GameServer::enqueue(std::vector<Step> steps) {
    auto connection = newest();
    asio::post(loop_.io(),
               [this, connection, steps = std::move(steps)]() mutable { enqueueOn(connection, std::move(steps)); });
}

void GameServer::enqueueOn(const std::shared_ptr<Connection>& connection, std::vector<Step> steps) {
    for (Step& step : steps) connection->steps.push_back(std::move(step));
    runSteps(connection);
}

// Starts the front step unless one is in progress, and is called again after each write. With
// steps A and B queued, A's completion pops A and starts B; a call in between returns at once.
void GameServer::runSteps(const std::shared_ptr<Connection>& connection) {
    if (connection->running || connection->steps.empty()) return;
    if (connection->closed) {
        connection->steps.clear();
        return;
    }
    connection->running = true;
    auto perform = [this, connection] {
        // The reference stays valid during the write even if enqueueOn appends more steps, since
        // push_back on a deque does not move its elements.
        Step& step = connection->steps.front();
        if (step.end) {
            asio::error_code ignored;
            connection->socket.shutdown(asio::socket_base::shutdown_both, ignored);
            connection->socket.close(ignored);
            // Set in the same handler that closes the socket, so the aborted read, whose handler
            // runs later, does not count as a close by the client.
            connection->closed = true;
            connection->steps.clear();
            connection->running = false;
            return;
        }
        asio::async_write(connection->socket, asio::buffer(step.bytes),
                          [this, connection](const asio::error_code& error, std::size_t) {
                              connection->steps.pop_front();
                              connection->running = false;
                              if (error) connection->closed = true;
                              runSteps(connection);
                          });
    };
    AfterPause(connection->timer, connection->steps.front().pauseBefore, perform);
}

bool GameServer::WaitForConnections(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return connections_.size() >= count; });
}

// newest() takes the mutex itself, so it must be called before the lock here. The connection is
// fixed for the whole wait, even if another client connects.
std::vector<Record> GameServer::WaitForMessages(std::size_t count, std::chrono::milliseconds timeout) {
    const auto connection = newest();
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return connection->messages.size() >= count; });
    return connection->messages;
}

Bytes GameServer::WaitForBytes(std::size_t count, std::chrono::milliseconds timeout) {
    const auto connection = newest();
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return connection->received.size() >= count; });
    return connection->received;
}

bool GameServer::WaitForClientClose(std::chrono::milliseconds timeout) {
    const auto connection = newest();
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return connection->clientClosed; });
}

std::size_t GameServer::connectionCount() const {
    std::lock_guard lock(mutex_);
    return connections_.size();
}

}  // namespace gameserver
