// SocketClient — resolution, connect, send, receive loop and close of the
// game connection, on one asio worker thread.
#include "net/SocketClient.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <cstdint>
#include <exception>
#include <mutex>
#include <source_location>
#include <stdexcept>
#include <system_error>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "base/Console.h"
#include "base/Log.h"
#include "net/NetworkManager.h"

namespace KSFramework {

namespace {

// The one worker thread on which every completion of every world's game
// connection runs.  Started on first use, stopped and joined when the
// process ends; the handlers still queued then go with their connections.
class Worker {
public:
    // Members are built in declaration order, so io_ exists before the guard and the thread use
    // it. The guard keeps run() from returning while no operation is pending; without it the
    // thread would end before the first resolve.
    Worker() : guard_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {}
    ~Worker() {
        guard_.reset();
        // Releasing the guard alone would leave run() waiting for pending reads. stop() makes it
        // return regardless, and the join must finish before io_ is destroyed under the thread.
        io_.stop();
        thread_.join();
    }
    asio::io_context& io() { return io_; }

private:
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> guard_;
    std::thread thread_;
};

asio::io_context& worker() {
    // A function-local static is initialised once even if several threads get here together.
    static Worker instance;
    return instance.io();
}

// Where a failure was handled ("at KSFramework::SocketClient::SendCallback"):
// the trace part of the failure log lines.
std::string trace(std::source_location where = std::source_location::current()) {
    std::string name = where.function_name();
    // Cutting at the first parenthesis drops the parameter list, and the last space left then
    // separates the return type from the qualified name. With no space, find_last_of gives npos,
    // npos + 1 wraps to 0 and the whole name is kept.
    name = name.substr(0, name.find('('));
    return "at " + name.substr(name.find_last_of(' ') + 1);
}

// Sets a socket timeout option given in milliseconds; the socket must already be open, since the
// call goes straight to its native handle.
void setTimeout(asio::ip::tcp::socket& socket, int option, int milliseconds) {
    // Splits into whole seconds and microseconds: 1500 ms becomes 1 s and 500000 us.
    const timeval value{milliseconds / 1000, (milliseconds % 1000) * 1000};
    if (::setsockopt(socket.native_handle(), SOL_SOCKET, option, &value, sizeof value) != 0)
        throw std::system_error(errno, std::system_category(), "setsockopt");
}

}  // namespace

// ---- The world's link --------------------------------------------------------

std::shared_ptr<StateObject> SocketClient::Link::current() const {
    std::lock_guard lock(lock_);
    return current_;
}

// The ended check and the replacement share one lock with end(), so a connection is either
// published in time for end() to hand it back or refused.
bool SocketClient::Link::publish(std::shared_ptr<StateObject> state) {
    std::lock_guard lock(lock_);
    if (ended_) return false;
    current_ = std::move(state);
    return true;
}

std::shared_ptr<StateObject> SocketClient::Link::end() {
    std::lock_guard lock(lock_);
    ended_ = true;
    // The move leaves current_ null, and publish() refuses from here on, so later calls to
    // current() and end() return null.
    return std::move(current_);
}

// The link is declared before the batch and so is built first; the batch feeds the same queues
// that the link holds.
SocketClient::State::State()
    : link(std::make_shared<Link>(NetworkManager::state().queues)), batch(link->queues, bounds) {}

// The link ends before the close, so a connect still resolving on the worker cannot publish a new
// connection behind it.
SocketClient::State::~State() { close(link, link->end(), false); }

// ---- Connect ------------------------------------------------------------------

void SocketClient::ConnectServer(const std::string& host, std::int32_t port) {
    // The exchange tests and claims the flag in one step, so of two callers only one goes on. The
    // ignored call leaves the stored host and port alone. Every path that ends the attempt must
    // clear the flag again, or later connects would be ignored.
    if (state().link->connecting.exchange(true)) return;
    serverHost = host;
    serverPort = port;
    GetHostAddressesAsync(host);
}

void SocketClient::GetHostAddressesAsync(const std::string& host) {
    const LinkRef link = state().link;
    try {
        if (host.empty()) throw std::invalid_argument("ConnectServer: no host given");
        auto resolved = std::make_shared<ResolveState>(host);
        auto resolver = std::make_shared<asio::ip::tcp::resolver>(worker());
        // Port and bounds are copied here, on the calling thread, because the completion runs on
        // the worker and must not reach for the world's state.
        const std::int32_t port = serverPort;
        const ReceiveBounds bounds = state().bounds;
        // No flags: every address the name has, in the resolver's order,
        // whatever addresses this machine has configured.
        auto console = base::WorldConsole::sharedOfThisThread();
        // The handler holds the resolver because destroying it would cancel the lookup. The empty
        // service name asks for addresses only; the port is joined to the address later, in
        // doConnectServer.
        resolver->async_resolve(host, "", asio::ip::resolver_base::flags(),
                                [link, resolved, resolver, port, bounds, console](
                                    const asio::error_code& error, const asio::ip::tcp::resolver::results_type& results) {
                                    const base::ConsoleScope logTo(console);
                                    std::vector<asio::ip::address> addresses;
                                    for (const auto& entry : results) addresses.push_back(entry.endpoint().address());
                                    resolved->IPs(std::move(addresses));
                                    GetHostAddressesCallback(link, resolved, error, port, bounds);
                                });
    } catch (...) {
        // No completion will follow a failure here, so the flag is released before the exception
        // goes on to the caller.
        link->connecting = false;
        throw;
    }
}

void SocketClient::GetHostAddressesCallback(const LinkRef& link, const std::shared_ptr<ResolveState>& state,
                                            const asio::error_code& error, std::int32_t port,
                                            const ReceiveBounds& bounds) {
    if (error || state->IPs().empty()) {
        const std::string message =
            error ? error.message() : "no address found for host \"" + state->host() + "\"";
        Log::Error("GetHostAddresses Err: {0}, StackTrace: {1}", message, trace());
        link->connecting = false;
        return;
    }
    doConnectServer(link, state->IPs().front(), port, bounds);
}

void SocketClient::doConnectServer(const LinkRef& link, const asio::ip::address& ipAddress, std::int32_t port,
                                   const ReceiveBounds& bounds) {
    try {
        link->queues->Clean();
        // The old connection goes before the new socket is made, and silently: a replacement is
        // not reported as a Disconnected.
        closeCurrent(link, false);

        asio::ip::tcp::socket socket(worker());
        // Opened explicitly, in the family of the address, because the options below need an
        // existing handle before the connect starts.
        socket.open(ipAddress.is_v6() ? asio::ip::tcp::v6() : asio::ip::tcp::v4());
        setTimeout(socket, SO_SNDTIMEO, 1000);
        setTimeout(socket, SO_RCVTIMEO, 1000);
        // Turns off Nagle's algorithm, so small frames are not held back until earlier data is
        // acknowledged.
        socket.set_option(asio::ip::tcp::no_delay(true));

        auto state = std::make_shared<StateObject>(std::move(socket), link->queues, bounds);
        // Locked before it is published: a send or close from the main thread
        // waits until the connect has started, and then gives it up cleanly.
        std::lock_guard lock(state->socketLock);
        if (!link->publish(state)) {
            // Its world has ended: nobody waits for this connect.
            link->connecting = false;
            return;
        }
        state->workSocket.set_option(asio::socket_base::linger(true, 1));
        // Checked before the narrowing cast below, which would turn 65536 into port 0.
        if (port < 0 || port > 65535)
            throw std::out_of_range("port " + std::to_string(port) + " is outside 0 to 65535");
        state->workSocket.async_connect(
            asio::ip::tcp::endpoint(ipAddress, static_cast<unsigned short>(port)),
            [link, state](const asio::error_code& error) { ConnectCallback(link, state, error); });
    } catch (const std::exception& e) {
        Log::Warning("ConnectServer Err: {0}, StackTrace: {1}", e.what(), trace());
        link->connecting = false;
        // Unwinding has already released the socketLock taken in the try block, so close() can
        // lock it again. If the failure came before the publish, the current connection is null or
        // already closed and this does nothing.
        closeCurrent(link, false);
    }
}

void SocketClient::ConnectCallback(const LinkRef& link, const std::shared_ptr<StateObject>& state,
                                   const asio::error_code& error) {
    const base::ConsoleScope logTo(state->console);
    // Cleared before anything else: an attempt that was given up must still allow the next one,
    // and close() would suppress the Disconnected of a failed connect if the flag were still set.
    link->connecting = false;
    if (state->closed) return;
    if (error) {
        Log::Warning("ConnectCallback Err: {0}, StackTrace: {1}", error.message(), trace());
        closeCurrent(link, true);
        return;
    }
    // Under the socket lock, so that a close racing with this completion
    // either comes first (and no Connected follows) or queues its
    // Disconnected after this Connected.
    std::lock_guard lock(state->socketLock);
    // The first check ran without the lock, so a close may have come in between; the answer counts
    // only while the lock is held.
    if (state->closed) return;
    state->connected = true;
    startReceive(link, state);
    link->queues->AddConnEvent(ConnEvent::Connected);
}

// ---- Receive ------------------------------------------------------------------

void SocketClient::startReceive(const LinkRef& link, const std::shared_ptr<StateObject>& state) {
    // The caller holds socketLock. The captured state keeps byteBuffer alive until the read
    // completes, and the next read starts only after these bytes are unpacked, so the buffer is
    // never overwritten while in use.
    state->workSocket.async_receive(asio::buffer(state->byteBuffer),
                                    [link, state](const asio::error_code& error, std::size_t bytesRead) {
                                        ReceiveCallback(link, state, error, bytesRead);
                                    });
}

void SocketClient::ReceiveCallback(const LinkRef& link, const std::shared_ptr<StateObject>& state,
                                   const asio::error_code& error, std::size_t bytesRead) {
    const base::ConsoleScope logTo(state->console);
    // A connect under way does not stop this loop: the connection stays the
    // live one until the new socket replaces (and closes) it, and must keep
    // being read should the new connect never get that far.
    if (state->closed) return;
    // The peer has ended the stream. `connected` stays true here, so close() still shuts the
    // socket down in order, whereas the error branch below clears it and gets a plain close.
    if (error == asio::error::eof || (!error && bytesRead == 0)) {
        Log::Warning("ReceiveCallback failed, bytesRead = 0");
        closeCurrent(link, true);
        return;
    }
    if (error) {
        state->connected = false;
        Log::Warning("ReceiveCallback Err: {0}, StackTrace: {1}", error.message(), trace());
        closeCurrent(link, true);
        return;
    }
    try {
        // Unpacking runs without socketLock, so the main thread can send meanwhile. Bytes of an
        // incomplete frame stay in receiveBuffer for the next read.
        receive(state->batch, state->receiveBuffer, state->byteBuffer.data(), bytesRead);
        std::lock_guard lock(state->socketLock);
        // The connection may have been closed while its bytes were being unpacked, and no read may
        // be started on a closed socket.
        if (!state->closed) startReceive(link, state);
    } catch (const std::exception& e) {
        // A malformed frame ends the connection, as the stream cannot be trusted to be in step
        // after it; messages unpacked before the fault are already queued.
        Log::Warning("ReceiveCallback Err: {0}, StackTrace: {1}", e.what(), trace());
        closeCurrent(link, true);
    }
}

// ---- Send ---------------------------------------------------------------------

bool SocketClient::IsConnected() const {
    // One snapshot serves both tests, so the worker replacing the connection in between cannot
    // turn a checked pointer into null.
    const auto state = current();
    return state && state->connected;
}

base::Bytes SocketClient::BuildFrame(std::span<const std::uint8_t> message, const std::string& msgName,
                                      std::int32_t reqId) {
    // The 6 is the request id (4 bytes) plus the name's length field (2 bytes). Subtracting from
    // the limit, with the name checked first, avoids a sum that could overflow.
    if (msgName.size() > ByteBuffer::MaxStringBytes || message.size() > INT32_MAX - 6 - msgName.size())
        throw std::length_error("message \"" + msgName.substr(0, 64) + "\" is too large for one frame");
    ByteBuffer buffer;
    // The length does not count its own 4 bytes: a 5-byte name with a 10-byte payload gives 21, in
    // a frame of 25 bytes.
    buffer.WriteInt(static_cast<std::int32_t>(msgName.size() + message.size() + 6));
    buffer.WriteInt(reqId);
    buffer.WriteString(msgName);
    buffer.WriteRawBytes(message);
    buffer.Flush();
    return buffer.ToBytes();
}

void SocketClient::WriteMessage(std::span<const std::uint8_t> message, const std::string& msgName,
                                std::int32_t reqId) {
    try {
        // Framed before the connection is looked at, so an oversized message throws even when
        // disconnected; the handler below logs it and closes the connection.
        base::Bytes frame = BuildFrame(message, msgName, reqId);
        const LinkRef& link = state().link;
        const auto live = link->current();
        if (!live || !live->connected) {
            Log::Warning("WriteMessage failed, workSocket is disconnected!");
            // On a connection already closed this does nothing, so repeated writes queue no
            // further Disconnected. On a published connect still pending it gives the attempt up.
            closeCurrent(link, true);
            return;
        }
        Log::Debug("WriteMessage reqId: {0}, msgName: {1}, len: {2}", reqId, msgName, frame.size());
        std::lock_guard lock(live->socketLock);
        // A close may have won the lock after the check above; the frame is then dropped without a
        // log line.
        if (live->closed) return;
        live->sendQueue.push_back(std::move(frame));
        // With a write already in flight the frame only waits, and SendCallback picks it up in
        // turn.
        if (!live->sending) startSend(link, live);
    } catch (const std::exception& e) {
        Log::Warning("WriteMessage Err: {0}, StackTrace: {1}", e.what(), trace());
        CloseSocket(true);
    }
}

// The caller holds socketLock, and the queue must not be empty.
void SocketClient::startSend(const LinkRef& link, const std::shared_ptr<StateObject>& state) {
    state->sending = true;
    // The reference stays valid while the write is in flight: push_back on a deque does not move
    // existing elements, and the front is popped only in SendCallback.
    const base::Bytes& frame = state->sendQueue.front();
    state->workSocket.async_write_some(
        asio::buffer(frame.data() + state->sendOffset, frame.size() - state->sendOffset),
        [link, state](const asio::error_code& error, std::size_t bytesSent) {
            SendCallback(link, state, error, bytesSent);
        });
}

void SocketClient::SendCallback(const LinkRef& link, const std::shared_ptr<StateObject>& state,
                                const asio::error_code& error, std::size_t bytesSent) {
    const base::ConsoleScope logTo(state->console);
    if (state->closed) return;
    if (error) {
        state->connected = false;
        Log::Warning("SendCallback Err: {0}, StackTrace: {1}", error.message(), trace());
        closeCurrent(link, true);
        return;
    }
    std::lock_guard lock(state->socketLock);
    if (state->closed) return;
    // A write may take only part of a frame. If 10 of 25 bytes went out, the offset becomes 10 and
    // the next write sends the remaining 15; only at 25 is the frame popped and the offset reset.
    state->sendOffset += bytesSent;
    if (state->sendOffset == state->sendQueue.front().size()) {
        state->sendQueue.pop_front();
        state->sendOffset = 0;
    }
    if (state->sendQueue.empty()) state->sending = false;
    else startSend(link, state);
}

// ---- Close --------------------------------------------------------------------

void SocketClient::Close(bool dispatchEvent) { CloseSocket(dispatchEvent); }

// Finds the link through the calling thread's world, so worker completions use closeCurrent with
// their captured link instead.
void SocketClient::CloseSocket(bool dispatchEvent) { closeCurrent(state().link, dispatchEvent); }

void SocketClient::closeCurrent(const LinkRef& link, bool dispatchEvent) { close(link, link->current(), dispatchEvent); }

void SocketClient::close(const LinkRef& link, const std::shared_ptr<StateObject>& state, bool dispatchEvent) {
    // The exchange lets one caller through, which keeps the handle from being closed twice and the
    // event from being queued twice. It is set before the lock is taken, so completions already
    // see it while the closer waits.
    if (!state || state->closed.exchange(true)) return;
    // Whether a connect is under way is decided here, as the connection is
    // closed: the completion of a connect given up by this very close clears
    // the flag, and must not turn this close into a Disconnected.
    const bool underWay = link->connecting;
    {
        std::lock_guard lock(state->socketLock);
        asio::error_code ignored;
        if (state->connected.exchange(false)) {
            try {
                state->workSocket.set_option(asio::socket_base::send_buffer_size(0));
                // shutdown throws if the peer has already dropped the connection; the handler then
                // closes the handle with the overload that reports errors instead of throwing.
                state->workSocket.shutdown(asio::socket_base::shutdown_both);
                state->workSocket.close();
            } catch (const std::exception& e) {
                Log::Warning("CloseSocket Err: {0}, StackTrace: {1}", e.what(), trace());
                state->workSocket.close(ignored);
            }
        } else {
            // Not connected (yet): closing the handle gives up a pending
            // connect, so that a connect nobody waits for does not stay open.
            state->workSocket.close(ignored);
        }
    }
    // Queued after socketLock is released. Closing a live connection with dispatchEvent gives one
    // Disconnected; the same call while a connect is under way gives none.
    if (dispatchEvent && !underWay) link->queues->AddConnEvent(ConnEvent::Disconnected);
}

void SocketClient::Reconnect() {
    // Checked before the close, so that a call during a connect leaves the live connection
    // untouched.
    if (state().link->connecting) return;
    if (IsConnected()) CloseSocket(false);
    // Before any ConnectServer the stored host is empty, and this throws std::invalid_argument.
    ConnectServer(serverHost, serverPort);
}

void SocketClient::OnRegister() {}

// The connection belongs to the world, so removing one client closes it for every SocketClient
// there, with an event.
void SocketClient::OnRemove() { CloseSocket(true); }

}  // namespace KSFramework
