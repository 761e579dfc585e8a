// KcpGameServer — sessions per peer, echo and scripted KCP messages.
#include "KcpGameServer.h"

#include <algorithm>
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

// Milliseconds cut to 32 bits: the value wraps to 0 after about 49.7 days, and its starting point
// is arbitrary, so only differences between two readings mean anything.
std::uint32_t nowMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

// State of one client, told apart by its UDP endpoint. A closed session is marked forgotten but
// stays in the list, so late datagrams from its peer are recognised and dropped instead of opening
// a new session.
struct KcpGameServer::Session {
    Session(asio::io_context& io, asio::ip::udp::endpoint peer) : peer(std::move(peer)), timer(io) {}

    asio::ip::udp::endpoint peer;
    std::unique_ptr<kcp::Control> control;
    // Times only the pauses between scripted steps; the KCP timers are driven by tick().
    asio::steady_timer timer;
    // Server thread only.
    Bytes unread;
    std::deque<Step> steps;
    bool running = false;
    // Under the server's mutex.
    bool forgotten = false;
    std::vector<Record> messages;
};

// The 65,536-byte buffer is larger than any UDP payload, so no datagram is cut short. receive()
// and the first tick() run on the constructing thread, before the loop starts.
KcpGameServer::KcpGameServer(Options options)
    : ScriptedServer("KcpGameServer", options.address), options_(std::move(options)), socket_(loop_.io()),
      ticker_(loop_.io()), datagram_(65536) {
    const asio::ip::udp::endpoint endpoint(address_, options_.port);
    socket_.open(endpoint.protocol());
    socket_.bind(endpoint);
    port_ = socket_.local_endpoint().port();
    receive();
    tick();
    loop_.start();
}

KcpGameServer::~KcpGameServer() { Stop(); }

void KcpGameServer::Stop() {
    if (!loop_.stop()) return;
    asio::error_code ignored;
    socket_.close(ignored);
    changed_.notify_all();
}

// Keeps one receive pending. datagram_ and sender_ are shared by all receives, so onDatagram must
// be finished with them before the next one is queued.
void KcpGameServer::receive() {
    socket_.async_receive_from(asio::buffer(datagram_), sender_, [this](const asio::error_code& error, std::size_t n) {
        // Only cancellation ends the chain. Other errors are passed over, since on some systems a
        // UDP socket reports the failure of an earlier send on its next receive.
        if (error == asio::error::operation_aborted) return;
        if (!error) onDatagram(n);
        receive();
    });
}

// Finds or opens the sender's session, feeds the datagram to its KCP control, cuts the resulting
// stream into frames, records them for waiters and echoes them if asked.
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
        // An unknown peer gets a session only if its datagram starts with a readable segment,
        // whose conversation number the session then uses. Anything else is counted as dropped.
        std::size_t offset = 0;
        const kcp::ParseResult first = kcp::parseSegment(datagram, offset);
        if (!first.segment) {
            std::lock_guard lock(mutex_);
            ++dropped_;
            return;
        }
        session = std::make_shared<Session>(loop_.io(), sender_);
        // Copied because the next receive overwrites sender_, while the output callback goes on
        // sending to this peer from later ticks.
        const asio::ip::udp::endpoint peer = sender_;
        // The callback captures the peer and not the session: a shared_ptr to the session inside
        // its own control would keep both alive for good. Send errors are ignored, as KCP treats
        // them like lost datagrams and retransmits.
        session->control = std::make_unique<kcp::Control>(
            first.segment->header.conv, kcp::Settings{}, [this, peer](std::span<const std::uint8_t> out) {
                asio::error_code ignored;
                socket_.send_to(asio::buffer(out.data(), out.size()), peer, 0, ignored);
            });
        session->control->update(nowMs());
        std::lock_guard lock(mutex_);
        // Added only once control is set, because tick() and conversations() use the control of
        // any session in the list. It is added before input() runs, so a client counts as
        // connected even if its first datagram is then rejected.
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
        // Unreadable bytes are thrown away but the session goes on, so parsing starts afresh with
        // the next message.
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
    // Sends what is waiting now instead of leaving it to the next tick.
    session->control->flush();
}

// The live sessions are copied under the lock and updated outside it, since an update may send
// datagrams. Forgotten sessions get no updates. The timer is set again after the work, so the
// period is 5 ms plus the time the updates take.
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

// Searches from the back and skips closed sessions: with A and B open and a later C closed, it
// returns B. It throws if none is open.
std::shared_ptr<KcpGameServer::Session> KcpGameServer::newest() const {
    std::lock_guard lock(mutex_);
    for (auto it = sessions_.rbegin(); it != sessions_.rend(); ++it)
        if (!(*it)->forgotten) return *it;
    throw std::logic_error("KcpGameServer: no client has connected");
}

void KcpGameServer::enqueue(std::vector<Step> steps) {
    auto session = newest();
    asio::post(loop_.io(), [this, session, steps = std::move(steps)]() mutable {
        for (Step& step : steps) session->steps.push_back(std::move(step));
        runSteps(session);
    });
}

// Runs one step at a time, each after its own pause. Unlike a TCP write, send() has no completion
// to wait for, so the step is taken off the queue first and the next one starts right after the
// flush.
void KcpGameServer::runSteps(const std::shared_ptr<Session>& session) {
    if (session->running || session->steps.empty()) return;
    auto perform = [this, session] {
        Step step = std::move(session->steps.front());
        session->steps.pop_front();
        session->running = false;
        if (step.end) {
            std::lock_guard lock(mutex_);
            // Nothing tells the peer about the close. Since tick() now skips the session, data not
            // yet acknowledged is not sent again either.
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
        // Reached after an oversized step too, so the steps behind it still run.
        runSteps(session);
    };
    // Set before AfterPause, so that perform's reset always comes later, even if perform were to
    // run at once.
    session->running = true;
    AfterPause(session->timer, session->steps.front().pauseBefore, perform);
}

// One zero rejects the whole list: {3, 0, 5} throws, while an empty list passes.
void KcpGameServer::checkPieces(const std::vector<std::size_t>& pieces) const {
    // A KCP message carries at least one byte.
    if (std::ranges::find(pieces, std::size_t{0}) != pieces.end())
        throw std::invalid_argument("KcpGameServer: a piece of no bytes");
}

bool KcpGameServer::WaitForConnections(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return sessions_.size() >= count; });
}

// Looks up the last session anew at each check, so it may be called before any client has
// connected, and a client that joins during the wait becomes the one observed. If none has come by
// the timeout, the result is empty.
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

// Numbers come in order of arrival and may repeat, because sessions are told apart by endpoint and
// two clients can pick the same one.
std::vector<std::uint32_t> KcpGameServer::conversations() const {
    std::lock_guard lock(mutex_);
    std::vector<std::uint32_t> ids;
    for (const auto& session : sessions_) ids.push_back(session->control->conv());
    return ids;
}

// Counts datagrams from closed peers, unreadable first datagrams and those the KCP control did not
// accept.
std::size_t KcpGameServer::droppedDatagrams() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

}  // namespace gameserver
