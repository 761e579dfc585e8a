// Control — the KCP protocol machine: sending, acknowledgement,
// retransmission, reassembly and window probing.
#include "platform/kcp/Control.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kcp {

namespace {

// Turns queued messages into numbered segments and incoming datagrams back into messages. Outgoing
// data moves from send() through sendQueue_ to sendBuffer_, where flush() numbers it and keeps it
// until the peer acknowledges it. Incoming data moves from input() through receiveBuffer_, sorted
// by sequence number, to receiveQueue_, from which receive() joins the fragments. input() only
// records acknowledgements and window replies; flush() sends them. flush() does nothing until
// update() has run once, and it takes its time from current_, which update() and input() set.
constexpr std::uint32_t kMaxRto = 60000;
// A peer that advertises no window is asked again after this long, growing
// by half each time up to kProbeLimit.
constexpr std::uint32_t kProbeInitial = 7000;
constexpr std::uint32_t kProbeLimit = 120000;
// A clock jump this large restarts the flush schedule instead of catching up.
constexpr std::int32_t kClockJump = 10000;

// Sequence numbers and times wrap; their order is that of their difference.
std::int32_t diff(std::uint32_t later, std::uint32_t earlier) { return static_cast<std::int32_t>(later - earlier); }

InputResult fromParseError(ParseError error) {
    switch (error) {
        case ParseError::TruncatedHeader: return InputResult::TruncatedHeader;
        case ParseError::LengthBeyondDatagram: return InputResult::LengthBeyondDatagram;
        case ParseError::UnknownCommand: return InputResult::UnknownCommand;
    }
    return InputResult::TruncatedHeader;
}

}  // namespace

// The peer's window is unknown until its first segment arrives, so it is assumed equal to our own
// receive window.
Control::Control(std::uint32_t conv, Settings settings, Output output)
    : conv_(conv), settings_(settings), output_(std::move(output)), remoteWindow_(settings.receiveWindow),
      rto_(settings.initialRto) {
    // mss() is an unsigned subtraction and checkSize() divides by it: an MTU of 24 would divide by
    // zero, and a smaller one would wrap to a huge segment size.
    if (settings_.mtu <= SegmentHeader::Size) throw std::invalid_argument("KCP: the MTU must exceed the 24-byte header");
    datagram_.reserve(settings_.mtu);
}

void Control::checkSize(std::size_t size) const {
    if (size == 0) throw std::length_error("KCP: an empty message cannot be sent");
    // Rounds up. The 256 limit below comes from `frg`, an eight-bit field that counts down to 0
    // and so can number fragments 255 to 0.
    const std::size_t count = (size + mss() - 1) / mss();
    // Every fragment of a message must fit the peer's receive window at once.
    if (count > settings_.receiveWindow || count > 256)
        throw std::length_error("KCP: a message of " + std::to_string(size) + " bytes needs " +
                                std::to_string(count) + " segments, more than the receive window of " +
                                std::to_string(settings_.receiveWindow));
}

void Control::send(std::span<const std::uint8_t> data) {
    checkSize(data.size());
    const std::size_t count = (data.size() + mss() - 1) / mss();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t begin = i * mss();
        const std::size_t size = std::min<std::size_t>(mss(), data.size() - begin);
        Pending segment;
        segment.header.conv = conv_;
        segment.header.cmd = Command::Push;
        // The last fragment carries 0, which is how receive() finds the end of a message. With an
        // mtu of 1400, mss() is 1376 and 3000 bytes become three segments of 1376, 1376 and 248
        // bytes with frg 2, 1 and 0.
        segment.header.frg = static_cast<std::uint8_t>(count - i - 1);
        segment.header.len = static_cast<std::uint32_t>(size);
        segment.data.assign(data.begin() + static_cast<std::ptrdiff_t>(begin),
                            data.begin() + static_cast<std::ptrdiff_t>(begin + size));
        sendQueue_.push_back(std::move(segment));
    }
}

InputResult Control::input(std::span<const std::uint8_t> datagram, std::uint32_t now) {
    // The whole datagram is checked before any of it takes effect.
    std::vector<SegmentView> segments;
    std::size_t offset = 0;
    // The body runs at least once, so an empty datagram also goes through the parser instead of
    // being accepted unparsed.
    do {
        ParseResult parsed = parseSegment(datagram, offset);
        if (!parsed.segment) return fromParseError(parsed.error);
        if (parsed.segment->header.conv != conv_) return InputResult::WrongConversation;
        segments.push_back(*parsed.segment);
    } while (offset < datagram.size());

    current_ = now;
    bool acked = false;
    std::uint32_t maxAck = 0;
    for (const SegmentView& s : segments) {
        const SegmentHeader& h = s.header;
        // The window and `una` are taken from each segment whatever its command, so data segments
        // also open the window and release acknowledged ones.
        remoteWindow_ = h.wnd;
        applyUna(h.una);
        switch (h.cmd) {
            case Command::Ack:
                // A timestamp ahead of our clock gives a negative difference and no sample; the
                // acknowledgement itself still counts.
                if (diff(current_, h.ts) >= 0) measureRtt(diff(current_, h.ts));
                dropAcknowledged(h.sn);
                if (!acked || diff(h.sn, maxAck) > 0) maxAck = h.sn;
                acked = true;
                break;
            case Command::Push:
                if (diff(h.sn, receiveNext_ + settings_.receiveWindow) < 0) {
                    // A segment below receiveNext_ is acknowledged again though its data is not
                    // needed: the earlier acknowledgement may have been lost, and the peer resends
                    // until one arrives. A segment beyond the window gets none, so the peer keeps
                    // it.
                    acks_.emplace_back(h.sn, h.ts);
                    if (diff(h.sn, receiveNext_) >= 0) {
                        Pending segment;
                        segment.header = h;
                        segment.data.assign(s.data.begin(), s.data.end());
                        acceptData(std::move(segment));
                    }
                }
                break;
            case Command::WindowAsk: tellWindow_ = true; break;
            case Command::WindowTell: break;
        }
    }
    // Runs once after the loop, so a datagram with several acknowledgements adds one to fastAck,
    // not one for each.
    if (acked) countFastAcks(maxAck);
    return InputResult::Accepted;
}

void Control::applyUna(std::uint32_t una) {
    while (!sendBuffer_.empty() && diff(una, sendBuffer_.front().header.sn) > 0) sendBuffer_.pop_front();
    // sendUna_ is the oldest unacknowledged number, or sendNext_ when nothing is in flight.
    // flush() measures the send window from it.
    sendUna_ = sendBuffer_.empty() ? sendNext_ : sendBuffer_.front().header.sn;
}

void Control::dropAcknowledged(std::uint32_t sn) {
    // Numbers already released or not yet sent match nothing in sendBuffer_.
    if (diff(sn, sendUna_) < 0 || diff(sn, sendNext_) >= 0) return;
    for (auto it = sendBuffer_.begin(); it != sendBuffer_.end(); ++it) {
        if (it->header.sn == sn) {
            sendBuffer_.erase(it);
            break;
        }
        // The buffer is in sequence order, so once a higher number is reached the wanted one has
        // already been removed.
        if (diff(sn, it->header.sn) < 0) break;
    }
    sendUna_ = sendBuffer_.empty() ? sendNext_ : sendBuffer_.front().header.sn;
}

// Marks the segments that a later acknowledgement has overtaken. With 5, 6, 7 and 8 in flight and
// 7 and 8 acknowledged in one datagram, maxAck is 8 and segments 5 and 6 each gain one.
void Control::countFastAcks(std::uint32_t maxAck) {
    if (diff(maxAck, sendUna_) < 0 || diff(maxAck, sendNext_) >= 0) return;
    for (Pending& segment : sendBuffer_) {
        if (diff(maxAck, segment.header.sn) <= 0) break;
        ++segment.fastAck;
    }
}

void Control::measureRtt(std::int32_t measured) {
    // The echoed timestamp is the peer's word: an absurd one must not
    // overflow the estimate, so a sample counts at most as the largest RTO.
    const std::int64_t rtt = std::min<std::int64_t>(measured, kMaxRto);
    // Zero means no estimate yet. The lower bound of 1 further down keeps a running estimate from
    // falling back to this state.
    if (srtt_ == 0) {
        srtt_ = rtt;
        rttVar_ = rtt / 2;
    } else {
        const std::int64_t delta = rtt > srtt_ ? rtt - srtt_ : srtt_ - rtt;
        // A first sample of 100 gives srtt_ 100 and rttVar_ 50. A second of 60 gives a delta of
        // 40, rttVar_ (150 + 40) / 4 = 47 and srtt_ (700 + 60) / 8 = 95.
        rttVar_ = (3 * rttVar_ + delta) / 4;
        srtt_ = std::max<std::int64_t>((7 * srtt_ + rtt) / 8, 1);
    }
    const std::int64_t rto = srtt_ + std::max<std::int64_t>(settings_.interval, 4 * rttVar_);
    rto_ = static_cast<std::uint32_t>(std::clamp<std::int64_t>(rto, settings_.minRto, kMaxRto));
}

void Control::acceptData(Pending segment) {
    const std::uint32_t sn = segment.header.sn;
    // The receive buffer is kept in sequence order; a copy of a segment
    // already held is dropped.
    auto at = receiveBuffer_.end();
    // Searches from the back, so a segment arriving in order is placed after one comparison.
    while (at != receiveBuffer_.begin()) {
        auto before = std::prev(at);
        if (before->header.sn == sn) return;
        if (diff(sn, before->header.sn) > 0) break;
        at = before;
    }
    receiveBuffer_.insert(at, std::move(segment));
    moveReadyToQueue();
}

void Control::moveReadyToQueue() {
    // Stops at the first gap in the numbers. When the queue is full, ready segments stay in the
    // buffer until receive() makes room and calls this again.
    while (!receiveBuffer_.empty() && receiveBuffer_.front().header.sn == receiveNext_ &&
           receiveQueue_.size() < settings_.receiveWindow) {
        receiveQueue_.push_back(std::move(receiveBuffer_.front()));
        receiveBuffer_.pop_front();
        ++receiveNext_;
    }
}

std::optional<std::vector<std::uint8_t>> Control::receive() {
    std::size_t size = 0;
    std::size_t count = 0;
    for (const Pending& segment : receiveQueue_) {
        size += segment.data.size();
        ++count;
        if (segment.header.frg == 0) break;
    }
    // Either the queue is empty or the last fragment has not arrived; nothing is taken out in both
    // cases.
    if (count == 0 || receiveQueue_[count - 1].header.frg != 0) return std::nullopt;

    const bool wasFull = receiveQueue_.size() >= settings_.receiveWindow;
    std::vector<std::uint8_t> message;
    message.reserve(size);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& data = receiveQueue_.front().data;
        message.insert(message.end(), data.begin(), data.end());
        receiveQueue_.pop_front();
    }
    moveReadyToQueue();
    // The peer stopped sending on a zero window: tell it the window is open.
    if (wasFull && receiveQueue_.size() < settings_.receiveWindow) tellWindow_ = true;
    return message;
}

// Counts only segments waiting for receive(); those held in receiveBuffer_ behind a gap do not
// reduce the advertised window.
std::uint16_t Control::freeReceiveWindow() const {
    const std::size_t used = receiveQueue_.size();
    return static_cast<std::uint16_t>(used < settings_.receiveWindow ? settings_.receiveWindow - used : 0);
}

void Control::emit(std::vector<std::uint8_t>& datagram, const SegmentHeader& header,
                   std::span<const std::uint8_t> data) {
    // Packs segments together until the next one would exceed the MTU. The output function gets a
    // view of a buffer that is cleared right afterwards, so it must use or copy the bytes during
    // the call.
    if (datagram.size() + SegmentHeader::Size + data.size() > settings_.mtu && !datagram.empty()) {
        output_(datagram);
        datagram.clear();
    }
    appendSegment(datagram, header, data);
}

void Control::update(std::uint32_t now) {
    current_ = now;
    if (!updated_) {
        updated_ = true;
        nextFlush_ = now;
    }
    std::int32_t slack = diff(now, nextFlush_);
    if (slack >= kClockJump || slack < -kClockJump) {
        nextFlush_ = now;
        slack = 0;
    }
    if (slack >= 0) {
        nextFlush_ += settings_.interval;
        // Skips missed intervals instead of flushing for each. With an interval of 10 and a flush
        // due at 100, a call at 105 sets the next to 110, while a call at 130 sets it to 140.
        if (diff(now, nextFlush_) >= 0) nextFlush_ = now + settings_.interval;
        flush();
    }
}

std::uint32_t Control::check(std::uint32_t now) const {
    if (!updated_) return now;
    std::uint32_t flushAt = nextFlush_;
    // Uses the same jump test as update(), so both agree on when the schedule restarts.
    if (diff(now, flushAt) >= kClockJump || diff(now, flushAt) < -kClockJump) flushAt = now;
    if (diff(now, flushAt) >= 0) return now;
    std::int32_t wait = std::min<std::int32_t>(diff(flushAt, now), static_cast<std::int32_t>(settings_.interval));
    for (const Pending& segment : sendBuffer_) {
        const std::int32_t due = diff(segment.resendAt, now);
        if (due <= 0) return now;
        wait = std::min(wait, due);
    }
    return now + static_cast<std::uint32_t>(wait);
}

void Control::flush() {
    if (!updated_) return;
    std::vector<std::uint8_t>& datagram = datagram_;
    datagram.clear();

    SegmentHeader control;
    control.conv = conv_;
    control.wnd = freeReceiveWindow();
    control.una = receiveNext_;

    control.cmd = Command::Ack;
    for (const auto& [sn, ts] : acks_) {
        control.sn = sn;
        control.ts = ts;
        emit(datagram, control, {});
    }
    // Each acknowledgement is sent once; if it is lost, the peer's resend makes input() queue
    // another.
    acks_.clear();

    if (remoteWindow_ == 0) {
        // The first flush that sees a zero window only starts the timer. Later waits grow from
        // 7000 to 10500 and 15750 ms, up to the limit.
        if (probeWait_ == 0) {
            probeWait_ = kProbeInitial;
            probeAt_ = current_ + probeWait_;
        } else if (diff(current_, probeAt_) >= 0) {
            probeWait_ = std::min(probeWait_ + probeWait_ / 2, kProbeLimit);
            probeAt_ = current_ + probeWait_;
            askWindow_ = true;
        }
    } else {
        probeWait_ = 0;
        probeAt_ = 0;
    }
    control.sn = 0;
    control.ts = 0;
    if (askWindow_) {
        control.cmd = Command::WindowAsk;
        emit(datagram, control, {});
    }
    if (tellWindow_) {
        control.cmd = Command::WindowTell;
        emit(datagram, control, {});
    }
    askWindow_ = tellWindow_ = false;

    // No congestion window: the send window and the peer's free window limit
    // what is in flight.
    const std::uint32_t window = std::min(settings_.sendWindow, remoteWindow_);
    // With sendUna_ 10 and a window of 4, numbers 10 to 13 may be in flight. A zero window stops
    // new segments only; those in sendBuffer_ are still resent below.
    while (!sendQueue_.empty() && diff(sendNext_, sendUna_ + window) < 0) {
        Pending segment = std::move(sendQueue_.front());
        sendQueue_.pop_front();
        segment.header.sn = sendNext_++;
        segment.resendAt = current_;
        segment.rto = rto_;
        sendBuffer_.push_back(std::move(segment));
    }

    // A fastResend of 0 turns the feature off by setting a threshold that is out of practical
    // reach.
    const std::uint32_t resendAfter = settings_.fastResend > 0 ? settings_.fastResend : UINT32_MAX;
    const std::uint32_t slack = settings_.nodelay == 0 ? rto_ >> 3 : 0;
    for (Pending& segment : sendBuffer_) {
        bool due = false;
        if (segment.transmits == 0) {
            due = true;
            segment.rto = rto_;
            segment.resendAt = current_ + segment.rto + slack;
        } else if (diff(current_, segment.resendAt) >= 0) {
            due = true;
            // Without nodelay the time-out at least doubles, as in 200, 400, 800; with it, and
            // rto_ steady at 200, it grows by 100 each time.
            segment.rto += settings_.nodelay == 0 ? std::max(segment.rto, rto_) : rto_ / 2;
            segment.rto = std::min(segment.rto, kMaxRto);
            segment.resendAt = current_ + segment.rto;
        } else if (segment.fastAck >= resendAfter) {
            due = true;
            // A fast resend restarts the count and the timer but leaves the time-out as it was,
            // since later segments are getting through.
            segment.fastAck = 0;
            segment.resendAt = current_ + segment.rto;
        }
        if (!due) continue;
        ++segment.transmits;
        // Stamped anew on each transmission, because the peer's acknowledgement echoes it and
        // measureRtt() would otherwise include the earlier waits.
        segment.header.ts = current_;
        segment.header.wnd = control.wnd;
        segment.header.una = receiveNext_;
        emit(datagram, segment.header, segment.data);
        // Nothing clears dead_, and sending goes on; acting on it is up to the caller.
        if (segment.transmits >= settings_.deadLink) dead_ = true;
    }
    // emit() sends a datagram only when the next segment does not fit, so the last one is still
    // waiting here.
    if (!datagram.empty()) output_(datagram);
    datagram.clear();
}

}  // namespace kcp
