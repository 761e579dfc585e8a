// KcpGameServer — sessions per peer, echo and scripted KCP messages.
#include "KcpGameServer.h"

#include <deque>
#include <stdexcept>
#include <utility>

#include <asio/post.hpp>

#include "platform/kcp/Control.h"
#include "platform/kcp/Segment.h"

namespace gameserver {

namespace {

// How often every session's timers run.
constexpr std::chrono::milliseconds kTick{5};

std::uint32_t nowMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

struct KcpGameServer::Step {
    Bytes bytes;
    std::chrono::milliseconds pauseBefore{0};
    bool forget = false;
};

struct KcpGameServer::Session {
    Session(asio::io_context& io, asio::ip::udp::endpoint peer) : peer(std::move(peer)), timer(io) {}

    asio::ip::udp::endpoint peer;
    std::unique_ptr<kcp::Control> control;
    asio::steady_timer timer;
    // Server thread only.
    Bytes unread;
    std::deque<Step> steps;
    bool running = false;
    // Under the server's mutex.
    bool forgotten = false;
    std::vector<Record> messages;
};

KcpGameServer::KcpGameServer(Options options)
    : options_(std::move(options)), address_(asio::ip::make_address(options_.address)), socket_(io_), ticker_(io_),
      datagram_(65536) {
    if (!address_.is_loopback())
        throw std::invalid_argument("KcpGameServer: " + options_.address + " is not a loopback address");
    const asio::ip::udp::endpoint endpoint(address_, options_.port);
    socket_.open(endpoint.protocol());
    socket_.bind(endpoint);
    port_ = socket_.local_endpoint().port();
    receive();
    tick();
    thread_ = std::thread([this] { io_.run(); });
}

KcpGameServer::~KcpGameServer() { Stop(); }

void KcpGameServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        stopped_ = true;
    }
    io_.stop();
    thread_.join();
    asio::error_code ignored;
    socket_.close(ignored);
    changed_.notify_all();
}

void KcpGameServer::receive() {
    socket_.async_receive_from(asio::buffer(datagram_), sender_, [this](const asio::error_code& error, std::size_t n) {
        if (error == asio::error::operation_aborted) return;
        if (!error) onDatagram(n);
        receive();
    });
}

void KcpGameServer::onDatagram(std::size_t size) {
    const std::span<const std::uint8_t> datagram(datagram_.data(), size);
    std::shared_ptr<Session> session;
    {
        std::lock_guard lock(mutex_);
        for (auto it = sessions_.rbegin(); it != sessions_.rend() && !session; ++it)
            if ((*it)->peer == sender_) session = *it;
        // A closed session's peer is not answered any more.
        if (session && session->forgotten) {
            ++dropped_;
            return;
        }
    }
    if (!session) {
        std::size_t offset = 0;
        const kcp::ParseResult first = kcp::parseSegment(datagram, offset);
        if (!first.segment) {
            std::lock_guard lock(mutex_);
            ++dropped_;
            return;
        }
        session = std::make_shared<Session>(io_, sender_);
        const asio::ip::udp::endpoint peer = sender_;
        session->control = std::make_unique<kcp::Control>(
            first.segment->header.conv, kcp::Settings{}, [this, peer](std::span<const std::uint8_t> out) {
                asio::error_code ignored;
                socket_.send_to(asio::buffer(out.data(), out.size()), peer, 0, ignored);
            });
        session->control->update(nowMs());
        std::lock_guard lock(mutex_);
        sessions_.push_back(session);
    }
    if (session->control->input(datagram, nowMs()) != kcp::InputResult::Accepted) {
        std::lock_guard lock(mutex_);
        ++dropped_;
        changed_.notify_all();
        return;
    }
    // Client frames may span KCP messages: they are cut from the stream.
    while (auto message = session->control->receive())
        session->unread.insert(session->unread.end(), message->begin(), message->end());
    std::vector<Record> records;
    try {
        records = WireFormat::TakeClientFrames(session->unread);
    } catch (const std::exception&) {
        session->unread.clear();
    }
    {
        std::lock_guard lock(mutex_);
        session->messages.insert(session->messages.end(), records.begin(), records.end());
    }
    changed_.notify_all();
    if (options_.echo)
        for (const Record& record : records) {
            // A message too large for the receive window is not echoed.
            try {
                session->control->send(WireFormat::KcpServerFrame(options_.echoPacketId, record));
            } catch (const std::length_error&) {
            }
        }
    session->control->flush();
}

void KcpGameServer::tick() {
    const std::uint32_t now = nowMs();
    std::vector<std::shared_ptr<Session>> live;
    {
        std::lock_guard lock(mutex_);
        for (const auto& session : sessions_)
            if (!session->forgotten) live.push_back(session);
    }
    for (const auto& session : live) session->control->update(now);
    ticker_.expires_after(kTick);
    ticker_.async_wait([this](const asio::error_code& error) {
        if (!error) tick();
    });
}

std::shared_ptr<KcpGameServer::Session> KcpGameServer::newest() const {
    std::lock_guard lock(mutex_);
    for (auto it = sessions_.rbegin(); it != sessions_.rend(); ++it)
        if (!(*it)->forgotten) return *it;
    throw std::logic_error("KcpGameServer: no client has connected");
}

void KcpGameServer::enqueue(std::vector<Step> steps) {
    auto session = newest();
    asio::post(io_, [this, session, steps = std::move(steps)]() mutable {
        for (Step& step : steps) session->steps.push_back(std::move(step));
        runSteps(session);
    });
}

void KcpGameServer::runSteps(const std::shared_ptr<Session>& session) {
    if (session->running || session->steps.empty()) return;
    auto perform = [this, session] {
        Step step = std::move(session->steps.front());
        session->steps.pop_front();
        session->running = false;
        if (step.forget) {
            std::lock_guard lock(mutex_);
            session->forgotten = true;
            session->steps.clear();
            return;
        }
        try {
            session->control->send(step.bytes);
            session->control->flush();
        } catch (const std::length_error&) {
            // Bytes too large for one message are not sent.
        }
        runSteps(session);
    };
    session->running = true;
    const auto pause = session->steps.front().pauseBefore;
    if (pause.count() == 0) {
        perform();
        return;
    }
    session->timer.expires_after(pause);
    session->timer.async_wait([perform](const asio::error_code& error) {
        if (!error) perform();
    });
}

void KcpGameServer::Send(Bytes bytes) { enqueue({Step{std::move(bytes)}}); }

void KcpGameServer::SendSplit(Bytes bytes, std::vector<std::size_t> pieces, std::chrono::milliseconds pause) {
    std::vector<Step> steps;
    std::size_t at = 0;
    auto add = [&](std::size_t size) {
        const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(at);
        steps.push_back(Step{Bytes(from, from + static_cast<std::ptrdiff_t>(size)),
                             steps.empty() ? std::chrono::milliseconds(0) : pause});
        at += size;
    };
    for (std::size_t size : pieces) {
        if (size == 0 || size > bytes.size() - at) throw std::invalid_argument("KcpGameServer: bad piece sizes");
        add(size);
    }
    if (at < bytes.size()) add(bytes.size() - at);
    enqueue(std::move(steps));
}

void KcpGameServer::CloseConnection() { enqueue({Step{{}, {}, true}}); }

bool KcpGameServer::WaitForConnections(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return sessions_.size() >= count; });
}

std::vector<Record> KcpGameServer::WaitForMessages(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return !sessions_.empty() && sessions_.back()->messages.size() >= count; });
    return sessions_.empty() ? std::vector<Record>{} : sessions_.back()->messages;
}

std::size_t KcpGameServer::connectionCount() const {
    std::lock_guard lock(mutex_);
    return sessions_.size();
}

std::size_t KcpGameServer::messageCount() const {
    std::lock_guard lock(mutex_);
    return sessions_.empty() ? 0 : sessions_.back()->messages.size();
}

std::vector<std::uint32_t> KcpGameServer::conversations() const {
    std::lock_guard lock(mutex_);
    std::vector<std::uint32_t> ids;
    for (const auto& session : sessions_) ids.push_back(session->control->conv());
    return ids;
}

std::size_t KcpGameServer::droppedDatagrams() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

}  // namespace gameserver
