// Settings — the tuning of one KCP control block, with the values the game
// client runs with.
#pragma once

#include <cstdint>

namespace kcp {

struct Settings {
    // 0: retransmission time-outs back off by the whole RTO; no early resend
    // slack is dropped.
    int nodelay = 0;
    // Milliseconds between flushes of due segments.
    std::uint32_t interval = 30;
    // A segment is sent again once this many later segments were acknowledged.
    std::uint32_t fastResend = 2;
    // The congestion window is always off: the send window alone limits
    // segments in flight.
    std::uint32_t sendWindow = 32;
    std::uint32_t receiveWindow = 32;
    // Datagram size; a segment carries at most mtu - 24 payload bytes.
    std::uint32_t mtu = 1400;
    std::uint32_t minRto = 100;
    std::uint32_t initialRto = 200;
    // Transmissions of one segment after which the link counts as dead.
    std::uint32_t deadLink = 10;
};

}  // namespace kcp
