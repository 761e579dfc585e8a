// Segment — encoding and bounds-checked parsing of KCP segments.
#include "platform/kcp/Segment.h"

namespace kcp {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
    // Each byte is widened before its shift, since it would otherwise promote to int and the shift
    // by 24 could reach the sign bit.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Lowest byte first: 0x01020304 goes out as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

bool knownCommand(std::uint8_t cmd) {
    // A range test suffices because the commands run without gaps from 81 to 84.
    return cmd >= static_cast<std::uint8_t>(Command::Push) && cmd <= static_cast<std::uint8_t>(Command::WindowTell);
}

}  // namespace

ParseResult parseSegment(std::span<const std::uint8_t> datagram, std::size_t& offset) {
    // The first test keeps the unsigned subtraction from wrapping. An offset at the very end also
    // fails here, so callers looping over segments must stop there themselves.
    if (offset > datagram.size() || datagram.size() - offset < SegmentHeader::Size)
        return {std::nullopt, ParseError::TruncatedHeader};
    const std::uint8_t* p = datagram.data() + offset;
    SegmentHeader h;
    h.conv = le32(p);
    if (!knownCommand(p[4])) return {std::nullopt, ParseError::UnknownCommand};
    h.cmd = static_cast<Command>(p[4]);
    h.frg = p[5];
    h.wnd = static_cast<std::uint16_t>(p[6] | p[7] << 8);
    h.ts = le32(p + 8);
    h.sn = le32(p + 12);
    h.una = le32(p + 16);
    h.len = le32(p + 20);
    const std::size_t left = datagram.size() - offset - SegmentHeader::Size;
    // With 30 bytes at offset 0, 6 are left: len 6 passes, 7 fails.
    if (h.len > left) return {std::nullopt, ParseError::LengthBeyondDatagram};
    // The view borrows the datagram's bytes, which must outlive it.
    const auto data = datagram.subspan(offset + SegmentHeader::Size, h.len);
    offset += SegmentHeader::Size + h.len;
    return {SegmentView{h, data}, ParseError::TruncatedHeader};
}

void appendSegment(std::vector<std::uint8_t>& out, const SegmentHeader& header, std::span<const std::uint8_t> data) {
    // Field order must match the fixed offsets parseSegment reads.
    put32(out, header.conv);
    out.push_back(static_cast<std::uint8_t>(header.cmd));
    out.push_back(header.frg);
    out.push_back(static_cast<std::uint8_t>(header.wnd));
    out.push_back(static_cast<std::uint8_t>(header.wnd >> 8));
    put32(out, header.ts);
    put32(out, header.sn);
    put32(out, header.una);
    put32(out, header.len);
    out.insert(out.end(), data.begin(), data.end());
}

}  // namespace kcp
