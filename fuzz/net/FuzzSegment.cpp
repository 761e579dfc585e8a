// FuzzSegment — KCP datagram input against the reference walk.
#include "FuzzSegment.h"

#include <span>
#include <vector>

#include "platform/kcp/Control.h"

namespace netfuzz {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// What a datagram is, from the format alone: back-to-back segments of a
// 24-byte header and `len` payload bytes, commands 81 to 84, one conversation.
kcp::InputResult reference(std::span<const std::uint8_t> d, std::uint32_t conv) {
    std::size_t at = 0;
    do {
        if (d.size() - at < 24) return kcp::InputResult::TruncatedHeader;
        if (d[at + 4] < 81 || d[at + 4] > 84) return kcp::InputResult::UnknownCommand;
        if (le32(&d[at + 20]) > d.size() - at - 24) return kcp::InputResult::LengthBeyondDatagram;
        if (le32(&d[at]) != conv) return kcp::InputResult::WrongConversation;
        at += 24 + le32(&d[at + 20]);
    } while (at < d.size());
    return kcp::InputResult::Accepted;
}

}  // namespace

std::string fuzzSegment(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> datagram(data, size);
    const std::uint32_t conv = size >= 4 ? le32(data) : 1;
    std::size_t sent = 0;
    kcp::Control control(conv, {}, [&](std::span<const std::uint8_t> out) { sent += out.size(); });
    control.update(0);
    control.send(std::vector<std::uint8_t>(100, 1));

    const kcp::InputResult got = control.input(datagram, 5);
    const kcp::InputResult want = reference(datagram, conv);
    if (got != want)
        return "input gave " + std::to_string(static_cast<int>(got)) + ", the reference " +
               std::to_string(static_cast<int>(want));
    // Whatever was taken in must leave the block usable.
    control.flush();
    control.update(40);
    std::size_t delivered = 0;
    while (auto message = control.receive()) delivered += message->size();
    if (got != kcp::InputResult::Accepted && delivered != 0) return "a dropped datagram delivered data";
    if (delivered > size) return "more data delivered than the datagram held";
    return "";
}

}  // namespace netfuzz
