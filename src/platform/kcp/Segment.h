// Segment — one KCP segment as it travels: a 24-byte little-endian header
// (conversation id first) and its payload.
//
// A datagram carries one or more segments back to back.  Parsing never reads
// past the datagram: a truncated header, a length beyond the datagram or an
// unknown command ends the parse with a reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kcp {

enum class Command : std::uint8_t { Push = 81, Ack = 82, WindowAsk = 83, WindowTell = 84 };

struct SegmentHeader {
    static constexpr std::size_t Size = 24;

    std::uint32_t conv = 0;
    Command cmd = Command::Push;
    // Fragments of the same message still to come after this one.
    std::uint8_t frg = 0;
    // The sender's free receive window, in segments.
    std::uint16_t wnd = 0;
    std::uint32_t ts = 0;
    std::uint32_t sn = 0;
    // The sender's next expected sequence number: everything below it arrived.
    std::uint32_t una = 0;
    std::uint32_t len = 0;
};

struct SegmentView {
    SegmentHeader header;
    std::span<const std::uint8_t> data;
};

enum class ParseError { TruncatedHeader, LengthBeyondDatagram, UnknownCommand };

// A parsed segment, or why there is none (`error` means nothing otherwise).
struct ParseResult {
    std::optional<SegmentView> segment;
    ParseError error = ParseError::TruncatedHeader;
};
// Reads the segment at `offset` of `datagram` and moves `offset` past it.
// On failure `offset` is left where it was.
ParseResult parseSegment(std::span<const std::uint8_t> datagram, std::size_t& offset);

// Appends the header and `data` (whose size must equal header.len).
void appendSegment(std::vector<std::uint8_t>& out, const SegmentHeader& header, std::span<const std::uint8_t> data);

}  // namespace kcp
