// ControlTest — the KCP control block between two peers over an in-memory
// path with seeded loss, on a virtual clock: delivery, fragmentation,
// retransmission, the send window and window probing.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "platform/kcp/Control.h"
#include "platform/kcp/Segment.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using kcp::Command;
using kcp::Control;
using kcp::InputResult;

// The PUSH segments of one datagram.
std::vector<kcp::SegmentHeader> pushes(const Bytes& datagram) {
    std::vector<kcp::SegmentHeader> found;
    std::size_t offset = 0;
    // parseSegment moves the offset past each segment it accepts, so the loop walks the datagram
    // from header to header.
    while (offset < datagram.size()) {
        const auto parsed = kcp::parseSegment(datagram, offset);
        // A refused parse leaves the offset where it was, so without this break the loop would
        // never end.
        if (!parsed.segment) break;
        if (parsed.segment->header.cmd == Command::Push) found.push_back(parsed.segment->header);
    }
    return found;
}

// Two control blocks and the path between them: each datagram takes
// `oneWay` ms and is lost at `loss`; `dropAtoB` drops chosen datagrams.
class Path {
public:
    // Both ends use conversation 11, since a segment with another conversation number is refused.
    // The output callbacks capture this, so a Path must stay at the address where it was built.
    explicit Path(double loss = 0, std::uint32_t seed = 7)
        : loss_(loss), random_(seed), a(11, {}, [this](std::span<const std::uint8_t> d) { carry(d, toB_, true); }),
          b(11, {}, [this](std::span<const std::uint8_t> d) { carry(d, toA_, false); }) {
        a.update(now);
        b.update(now);
    }

    // One millisecond: deliver what is due (the receiver acknowledges at
    // once), then run both timers.
    void tick() {
        // The clock moves first, then arrivals are handled, then the timers run. With oneWay at 5,
        // a datagram sent at 1000 reaches b at 1005, and the acknowledgement b flushes there
        // reaches a at 1010.
        ++now;
        deliver(toB_, b);
        deliver(toA_, a);
        a.update(now);
        b.update(now);
    }

    std::uint32_t now = 1000;
    std::uint32_t oneWay = 5;
    // Decides for every datagram from a whether it is dropped.
    std::function<bool(const Bytes&)> dropAtoB;
    // Every datagram a sent, with its time.
    std::vector<std::pair<std::uint32_t, Bytes>> sentByA;

private:
    struct InFlight {
        std::uint32_t due;
        Bytes bytes;
    };

    // Runs inside a control block's flush, as its output callback. The span is copied because the
    // datagram has to outlive the call while it waits in the queue.
    void carry(std::span<const std::uint8_t> datagram, std::deque<InFlight>& queue, bool fromA) {
        Bytes bytes(datagram.begin(), datagram.end());
        if (fromA) {
            // Recorded before any drop is decided, so sentByA also holds the datagrams that never
            // arrive. The tests count sends and resends from it.
            sentByA.emplace_back(now, bytes);
            if (dropAtoB && dropAtoB(bytes)) return;
        }
        // With a loss of zero no random number is drawn. Otherwise one draw is made per datagram,
        // from a generator both directions share, so a given seed repeats the same losses.
        if (loss_ > 0 && std::uniform_real_distribution<double>(0, 1)(random_) < loss_) return;
        // The delay is the same for each datagram as long as oneWay is left alone, so the queue
        // stays ordered by due time and deliver() need only look at the front.
        queue.push_back({now + oneWay, std::move(bytes)});
    }

    void deliver(std::deque<InFlight>& queue, Control& to) {
        // The signed difference keeps the comparison right when the 32-bit clock wraps: with now
        // at 3 and due at 0xFFFFFFFE the difference is 5, so the datagram is due. One due 5 ms
        // ahead gives -5 and waits.
        while (!queue.empty() && static_cast<std::int32_t>(now - queue.front().due) >= 0) {
            const Bytes bytes = std::move(queue.front().bytes);
            queue.pop_front();
            // A failed ASSERT returns from deliver() only; the test is marked as failed but goes
            // on running.
            ASSERT_EQ(to.input(bytes, now), InputResult::Accepted);
            to.flush();
        }
    }

    double loss_;
    std::mt19937 random_;
    std::deque<InFlight> toB_;
    std::deque<InFlight> toA_;

public:
    // Declared after the queues, the generator and the loss rate because the callbacks use them:
    // members are built in declaration order and destroyed in reverse, so both control blocks live
    // only while that state exists.
    Control a;
    Control b;
};

Bytes pattern(std::size_t size, std::uint32_t seed) {
    Bytes bytes(size);
    std::mt19937 random(seed);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

class ControlUnderLoss : public ::testing::TestWithParam<double> {};

// All 150 messages are handed to a at once, far more than one window, so a has to hold them back
// and release them as acknowledgements come in. b sends each one back, which exercises both
// directions at the same time.
TEST_P(ControlUnderLoss, EveryMessageArrivesOnceCompleteAndInOrderBothWays) {
    Path path(GetParam(), 42);
    std::vector<Bytes> sent;
    std::mt19937 sizes(3);
    for (std::uint32_t i = 0; i < 150; ++i) {
        // Sizes run from 1 to 6000 bytes, which is one to five fragments of up to 1376 bytes.
        // Seeding the content with i makes a swapped or repeated message show up in the
        // comparison.
        sent.push_back(pattern(1 + sizes() % 6000, i));
        path.a.send(sent.back());
    }
    std::vector<Bytes> atB;
    std::vector<Bytes> echoed;
    // The limit is in virtual milliseconds, so a stalled transfer ends the loop without ten
    // minutes of real waiting.
    for (int ms = 0; ms < 600000 && echoed.size() < sent.size(); ++ms) {
        path.tick();
        while (auto message = path.b.receive()) {
            atB.push_back(*message);
            path.b.send(*message);
        }
        while (auto message = path.a.receive()) echoed.push_back(std::move(*message));
    }
    ASSERT_EQ(atB.size(), sent.size());
    EXPECT_EQ(atB, sent);
    EXPECT_EQ(echoed, sent);
    // Anything still readable here would be a message delivered twice.
    EXPECT_FALSE(path.a.receive());
    EXPECT_FALSE(path.b.receive());
}

INSTANTIATE_TEST_SUITE_P(LossRates, ControlUnderLoss, ::testing::Values(0.0, 0.1, 0.3));

TEST(Control, AMessageIsCutIntoFragmentsThatCountDown) {
    Path path;
    path.a.send(pattern(5000, 1));
    path.a.flush();
    std::vector<kcp::SegmentHeader> segments;
    for (const auto& [time, datagram] : path.sentByA)
        for (const auto& h : pushes(datagram)) segments.push_back(h);
    // 5000 bytes are three full fragments of 1376, together 4128, and a last one of 872.
    ASSERT_EQ(segments.size(), 4u);
    const std::uint32_t lengths[] = {1376, 1376, 1376, 872};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(segments[i].sn, i);
        // frg tells how many fragments still follow, so the last one carries 0.
        EXPECT_EQ(segments[i].frg, 3 - i);
        EXPECT_EQ(segments[i].len, lengths[i]);
        EXPECT_EQ(segments[i].conv, 11u);
    }
    // A full fragment of 1376 bytes plus its 24-byte header is exactly 1400.
    for (const auto& [time, datagram] : path.sentByA) EXPECT_LE(datagram.size(), 1400u);
}

TEST(Control, MessageSizeIsBoundByTheReceiveWindow) {
    Path path;
    // 32 * 1376 = 44032 bytes fill 32 fragments, the whole receive window. One byte more would
    // need a 33rd, and an empty message is refused with the same exception.
    EXPECT_NO_THROW(path.a.send(Bytes(32 * 1376, 1)));
    EXPECT_THROW(path.a.send(Bytes(32 * 1376 + 1, 1)), std::length_error);
    EXPECT_THROW(path.a.send(Bytes{}), std::length_error);
}

TEST(Control, MalformedOrForeignDatagramsAreDroppedWhole) {
    Bytes acksOfB;
    Control b(11, {}, [&](std::span<const std::uint8_t> d) { acksOfB.insert(acksOfB.end(), d.begin(), d.end()); });
    b.update(0);

    kcp::SegmentHeader push;
    push.conv = 11;
    push.len = 2;
    push.wnd = 32;
    Bytes good;
    kcp::appendSegment(good, push, Bytes{5, 6});

    // A complete segment followed by 10 bytes of a second header. The first part would be valid
    // alone, so this shows that nothing of a datagram is taken in before all of it has parsed.
    Bytes truncatedTail = good;
    truncatedTail.insert(truncatedTail.end(), good.begin(), good.begin() + 10);
    Bytes foreign;
    push.conv = 12;
    kcp::appendSegment(foreign, push, Bytes{5, 6});

    EXPECT_EQ(b.input(truncatedTail, 1), InputResult::TruncatedHeader);
    EXPECT_EQ(b.input(foreign, 1), InputResult::WrongConversation);
    EXPECT_EQ(b.input(Bytes(good.begin(), good.end() - 1), 1), InputResult::LengthBeyondDatagram);
    b.flush();
    EXPECT_TRUE(acksOfB.empty()) << "a dropped datagram must not be acknowledged";
    EXPECT_FALSE(b.receive());

    // The same segment is now accepted and delivered, so the refused copies left no trace that
    // would make it look like a duplicate.
    EXPECT_EQ(b.input(good, 1), InputResult::Accepted);
    EXPECT_EQ(b.receive(), (Bytes{5, 6}));
}

// The first of 1 + `later` segments is lost; each later one is acknowledged
// on its own.  The second acknowledgement past it resends it at once; one
// alone leaves it to the time-out.
struct FastResendCase {
    int later;
    bool early;
};

class FastResend : public ::testing::TestWithParam<FastResendCase> {};

TEST_P(FastResend, ALostSegmentIsResentOnceTwoLaterOnesAreAcknowledged) {
    Path path;
    ASSERT_EQ(path.a.settings().fastResend, 2u);
    bool droppedFirst = false;
    path.dropAtoB = [&](const Bytes& datagram) {
        const auto found = pushes(datagram);
        if (droppedFirst || found.empty() || found.front().sn != 0) return false;
        return droppedFirst = true;
    };
    const std::uint32_t start = path.now;
    // 1000 bytes: one segment to a datagram, so each is acknowledged apart.
    for (int i = 0; i <= GetParam().later; ++i) path.a.send(pattern(1000, i));
    std::uint32_t resentAt = 0;
    for (int ms = 0; ms < 1000 && resentAt == 0; ++ms) {
        path.tick();
        int sends = 0;
        for (const auto& [time, datagram] : path.sentByA)
            for (const auto& h : pushes(datagram))
                if (h.sn == 0 && ++sends == 2) resentAt = time;
    }
    ASSERT_NE(resentAt, 0u);
    if (GetParam().early)
        EXPECT_LT(resentAt - start, 100u) << "the duplicate acknowledgements resend it";
    else
        EXPECT_GE(resentAt - start, 200u) << "the 200 ms initial time-out resends it";
    for (int ms = 0; ms < 200; ++ms) path.tick();
    int received = 0;
    while (path.b.receive()) ++received;
    EXPECT_EQ(received, GetParam().later + 1);
}

INSTANTIATE_TEST_SUITE_P(LaterSegments, FastResend,
                         ::testing::Values(FastResendCase{1, false}, FastResendCase{2, true}, FastResendCase{3, true}),
                         [](const ::testing::TestParamInfo<FastResendCase>& info) {
                             return std::to_string(info.param.later) + "Later";
                         });

// A segment `past` numbers beyond the last one the receive window holds:
// the last one is kept and acknowledged, the next is dropped unacknowledged.
class ReceiveWindowEdge : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(ReceiveWindowEdge, ASegmentBeyondTheWindowIsDroppedAndNotAcknowledged) {
    std::vector<kcp::SegmentHeader> acks;
    Control b(11, {}, [&](std::span<const std::uint8_t> d) {
        const Bytes datagram(d.begin(), d.end());
        std::size_t offset = 0;
        while (offset < datagram.size()) {
            const auto parsed = kcp::parseSegment(datagram, offset);
            if (!parsed.segment) break;
            if (parsed.segment->header.cmd == Command::Ack) acks.push_back(parsed.segment->header);
        }
    });
    b.update(1000);
    const auto push = [&b](std::uint32_t sn, std::uint8_t marker) {
        kcp::SegmentHeader header;
        header.conv = 11;
        header.cmd = Command::Push;
        header.wnd = 32;
        header.ts = 1000;
        header.sn = sn;
        header.len = 1;
        Bytes datagram;
        kcp::appendSegment(datagram, header, Bytes{marker});
        ASSERT_EQ(b.input(datagram, 1000), InputResult::Accepted);
        b.flush();
    };
    const bool kept = GetParam() == 0;
    const std::uint32_t edge = b.settings().receiveWindow - 1 + GetParam();
    push(edge, 99);
    EXPECT_EQ(acks.size(), kept ? 1u : 0u);

    int markers = 0;
    for (std::uint32_t sn = 0; sn < edge; ++sn) {
        push(sn, 1);
        while (auto message = b.receive()) markers += message->front() == 99;
    }
    EXPECT_EQ(markers, kept ? 1 : 0) << "held until the gap before it filled";
}

INSTANTIATE_TEST_SUITE_P(PastTheLastInWindow, ReceiveWindowEdge, ::testing::Values(0u, 1u));

TEST(Control, NoMoreThanTheSendWindowIsInFlight) {
    Path path;
    bool blocked = true;
    path.dropAtoB = [&](const Bytes&) { return blocked; };
    for (int i = 0; i < 40; ++i) path.a.send(Bytes(10, static_cast<std::uint8_t>(i)));
    for (int ms = 0; ms < 500; ++ms) path.tick();
    // A set, because the unacknowledged segments are sent again during the 500 ms and would
    // otherwise be counted repeatedly.
    std::set<std::uint32_t> sns;
    for (const auto& [time, datagram] : path.sentByA)
        for (const auto& h : pushes(datagram)) sns.insert(h.sn);
    EXPECT_EQ(sns.size(), 32u);
    EXPECT_EQ(*sns.rbegin(), 31u);
    // Counts the 32 segments in flight together with the 8 still queued behind the window.
    EXPECT_EQ(path.a.waitingSegments(), 40u);

    blocked = false;
    int received = 0;
    // Also waits for a to run empty, since the last acknowledgement arrives after b has already
    // read the message.
    for (int ms = 0; ms < 5000 && (received < 40 || path.a.waitingSegments() > 0); ++ms) {
        path.tick();
        while (path.b.receive()) ++received;
    }
    EXPECT_EQ(received, 40);
    EXPECT_EQ(path.a.waitingSegments(), 0u);
}

TEST(Control, TimeoutsBackOffUntilTheLinkCountsAsDead) {
    Path path;
    path.dropAtoB = [](const Bytes&) { return true; };
    path.a.send(Bytes{1});
    for (int ms = 0; ms < 200000 && !path.a.dead(); ++ms) path.tick();
    ASSERT_TRUE(path.a.dead());
    std::vector<std::uint32_t> times;
    for (const auto& [time, datagram] : path.sentByA)
        if (!pushes(datagram).empty()) times.push_back(time);
    // The first send and nine resends, after which the link counts as dead.
    ASSERT_EQ(times.size(), 10u);
    // Starts at 2 because comparing two gaps takes three send times.
    for (std::size_t i = 2; i < times.size(); ++i)
        EXPECT_GT(times[i] - times[i - 1], times[i - 1] - times[i - 2]) << "gap " << i << " did not grow";
    EXPECT_GE(times[1] - times[0], 200u) << "the first resend waits for the initial time-out";
}

TEST(Control, AnAcknowledgementWithAnAbsurdTimestampKeepsTheTimeoutBounded) {
    std::vector<std::uint32_t> sends;
    std::uint32_t now = 5000;
    Control a(3, {}, [&](std::span<const std::uint8_t> d) {
        if (!pushes(Bytes(d.begin(), d.end())).empty()) sends.push_back(now);
    });
    a.update(now);
    a.send(Bytes{1});
    a.send(Bytes{2});
    a.flush();
    // An acknowledgement of the second segment echoing a timestamp 2^31 - 1
    // ms old: the largest round trip the clock can express.
    kcp::SegmentHeader ack;
    ack.conv = 3;
    ack.cmd = Command::Ack;
    ack.sn = 1;
    ack.wnd = 32;
    // The subtraction wraps below zero on purpose; now - ts then gives 0x7FFFFFFF, the largest
    // positive signed difference.
    ack.ts = now - 0x7FFFFFFFu;
    Bytes datagram;
    kcp::appendSegment(datagram, ack, {});
    ASSERT_EQ(a.input(datagram, now), InputResult::Accepted);
    // Only segment 1 was acknowledged, so segment 0 remains and its resend reveals the timeout.
    EXPECT_EQ(a.waitingSegments(), 1u);
    while (sends.size() < 2 && now < 5000 + 200000) a.update(now += 10);
    ASSERT_EQ(sends.size(), 2u);
    // 60000 for the largest timeout, 7500 for an eighth on top and 30 for timer steps: 67530 ms at
    // most.
    EXPECT_LE(sends[1] - sends[0], 60000u + 60000u / 8 + 30) << "the timeout exceeded the largest RTO";
}

TEST(Control, AFullReceiverStopsTheSenderAndReopensItsWindow) {
    Path path;
    for (int i = 0; i < 40; ++i) path.a.send(Bytes(10, static_cast<std::uint8_t>(i)));
    // b's application reads nothing: its queue fills to the window.
    for (int ms = 0; ms < 1000; ++ms) path.tick();
    // b takes in and acknowledges 32 of the 40 segments; the other 8 stay with a.
    EXPECT_EQ(path.a.waitingSegments(), 8u);

    std::vector<std::uint8_t> firsts;
    for (int ms = 0; ms < 3000 && firsts.size() < 40; ++ms) {
        while (auto message = path.b.receive()) firsts.push_back(message->front());
        path.tick();
    }
    ASSERT_EQ(firsts.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(firsts[i], i);
}

}  // namespace
