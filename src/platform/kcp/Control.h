// Control — the KCP control block: reliable, ordered delivery of messages
// over an unreliable datagram path, with no socket of its own.
//
// Messages are cut into segments of at most mtu - 24 bytes (fragments of one
// message count down in `frg`), numbered, sent within the smaller of the send
// window and the peer's free receive window, acknowledged one by one (with
// the cumulative `una` on every segment), and sent again after their
// retransmission time-out or once `fastResend` later segments were
// acknowledged.  Datagrams leave through the output function given at
// construction.  Time is milliseconds on a wrapping 32-bit clock chosen by
// the caller.  Not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/kcp/Segment.h"
#include "platform/kcp/Settings.h"

namespace kcp {

// What input() did with a datagram.  Anything but Accepted means the whole
// datagram was dropped unread.
enum class InputResult { Accepted, WrongConversation, TruncatedHeader, LengthBeyondDatagram, UnknownCommand };

class Control {
public:
    using Output = std::function<void(std::span<const std::uint8_t>)>;

    Control(std::uint32_t conv, Settings settings, Output output);

    std::uint32_t conv() const { return conv_; }
    const Settings& settings() const { return settings_; }
    std::uint32_t mss() const { return settings_.mtu - SegmentHeader::Size; }

    // Queues `data` as one message.  Empty data, or more fragments than the
    // receive window can reassemble, throws std::length_error.
    void send(std::span<const std::uint8_t> data);
    // Throws as send() would for a message of `size` bytes.
    void checkSize(std::size_t size) const;
    // Segments queued or sent and not yet acknowledged.
    std::size_t waitingSegments() const { return sendQueue_.size() + sendBuffer_.size(); }

    // Feeds one datagram received at `now`.
    InputResult input(std::span<const std::uint8_t> datagram, std::uint32_t now);
    // The oldest complete message, taken out; nothing while none is complete.
    std::optional<std::vector<std::uint8_t>> receive();

    // Runs the timers: flushes when the interval has passed.
    void update(std::uint32_t now);
    // When update() next has work to do (at or after `now`).
    std::uint32_t check(std::uint32_t now) const;
    // Sends pending acknowledgements, window probes, new and due segments.
    void flush();

    // True once a segment was transmitted deadLink times.
    bool dead() const { return dead_; }

private:
    struct Pending {
        SegmentHeader header;
        std::vector<std::uint8_t> data;
        std::uint32_t resendAt = 0;
        std::uint32_t rto = 0;
        std::uint32_t fastAck = 0;
        std::uint32_t transmits = 0;
    };

    void applyUna(std::uint32_t una);
    void dropAcknowledged(std::uint32_t sn);
    void countFastAcks(std::uint32_t maxAck);
    void measureRtt(std::int32_t rtt);
    void acceptData(Pending segment);
    void moveReadyToQueue();
    std::uint16_t freeReceiveWindow() const;
    void emit(std::vector<std::uint8_t>& datagram, const SegmentHeader& header, std::span<const std::uint8_t> data);

    std::uint32_t conv_;
    Settings settings_;
    Output output_;

    std::uint32_t sendUna_ = 0;
    std::uint32_t sendNext_ = 0;
    std::uint32_t receiveNext_ = 0;
    std::uint32_t remoteWindow_;
    std::int64_t srtt_ = 0;
    std::int64_t rttVar_ = 0;
    std::uint32_t rto_;

    std::uint32_t current_ = 0;
    std::uint32_t nextFlush_ = 0;
    bool updated_ = false;
    bool askWindow_ = false;
    bool tellWindow_ = false;
    std::uint32_t probeAt_ = 0;
    std::uint32_t probeWait_ = 0;
    bool dead_ = false;

    std::deque<Pending> sendQueue_;
    std::deque<Pending> sendBuffer_;
    std::deque<Pending> receiveBuffer_;
    std::deque<Pending> receiveQueue_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> acks_;  // (sn, ts)
    std::vector<std::uint8_t> datagram_;
};

}  // namespace kcp
