// WireFormat — server frames out, client frames in.
#include "WireFormat.h"

#include <libdeflate.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace gameserver {

namespace {

// Encodes and decodes length-prefixed frames whose integers are big-endian. Encoding builds
// outward: putNamed writes the request id, name and data, EncodeRecord and KcpServerFrame put
// their headers before it, and Body, Gzip and RawFrame stack up to a whole server frame. Decoding
// works on a buffer the caller owns, which gathers bytes between calls. A length prefix counts
// what follows it, not its own four bytes.
void putInt32(Bytes& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    out.insert(out.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                           static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

void putUInt16(Bytes& out, std::uint16_t v) {
    out.insert(out.end(), {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

std::int32_t getInt32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift, as a top byte of 0x80 or more would not
    // fit a signed int.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
                                     static_cast<std::uint32_t>(p[2]) << 8 | p[3]);
}

void putNamed(Bytes& out, const Record& record) {
    // The name length travels in 16 bits; without this check 65536 would be written as 0 and the
    // name read as data.
    if (record.name.size() > 0xFFFF) throw std::length_error("WireFormat: name longer than 65535 bytes");
    putInt32(out, record.reqId);
    putUInt16(out, static_cast<std::uint16_t>(record.name.size()));
    out.insert(out.end(), record.name.begin(), record.name.end());
    out.insert(out.end(), record.data.begin(), record.data.end());
}

}  // namespace

Bytes WireFormat::EncodeRecord(const Record& record) {
    Bytes out;
    // The 6 is the request id's 4 bytes plus the name length's 2, so a 2-byte name with 3 bytes of
    // data gives 11.
    putInt32(out, static_cast<std::int32_t>(6 + record.name.size() + record.data.size()));
    putNamed(out, record);
    return out;
}

Bytes WireFormat::Body(std::int32_t packetId, const std::vector<Record>& records) {
    Bytes body;
    putInt32(body, packetId);
    for (const Record& record : records) {
        const Bytes encoded = EncodeRecord(record);
        body.insert(body.end(), encoded.begin(), encoded.end());
    }
    return body;
}

Bytes WireFormat::RawFrame(std::uint8_t flag, const Bytes& rest) {
    Bytes frame;
    frame.reserve(5 + rest.size());
    putInt32(frame, static_cast<std::int32_t>(1 + rest.size()));
    frame.push_back(flag);
    frame.insert(frame.end(), rest.begin(), rest.end());
    return frame;
}

Bytes WireFormat::ServerFrame(std::int32_t packetId, const std::vector<Record>& records, bool gzip) {
    const Bytes body = Body(packetId, records);
    return gzip ? RawFrame(1, Gzip(body)) : RawFrame(0, body);
}

Bytes WireFormat::KcpServerFrame(std::int32_t packetId, const Record& record) {
    Bytes frame;
    // Ten is a record's 6 header bytes plus the packet id's 4.
    putInt32(frame, static_cast<std::int32_t>(10 + record.name.size() + record.data.size()));
    putInt32(frame, packetId);
    putNamed(frame, record);
    return frame;
}

Bytes WireFormat::Gzip(const Bytes& data) {
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(6), &libdeflate_free_compressor);
    if (!compressor) throw std::bad_alloc();
    Bytes out(libdeflate_gzip_compress_bound(compressor.get(), data.size()));
    const std::size_t size = libdeflate_gzip_compress(compressor.get(), data.data(), data.size(), out.data(), out.size());
    if (size == 0) throw std::runtime_error("WireFormat: gzip failed");
    out.resize(size);
    return out;
}

// A client frame is laid out exactly as a record.
Bytes WireFormat::ClientFrame(const Record& message) { return EncodeRecord(message); }

std::vector<Record> WireFormat::TakeClientFrames(Bytes& buffer) {
    std::vector<Record> messages;
    std::size_t at = 0;
    while (buffer.size() - at >= 4) {
        const std::int32_t length = getInt32(buffer.data() + at);
        if (length < 6) throw std::runtime_error("WireFormat: client frame length " + std::to_string(length));
        // An incomplete frame is left for a later call: of 20 buffered bytes that start with a
        // length of 30, nothing is taken.
        if (buffer.size() - at - 4 < static_cast<std::size_t>(length)) break;
        const std::uint8_t* frame = buffer.data() + at + 4;
        const std::size_t nameLength = static_cast<std::size_t>(frame[4]) << 8 | frame[5];
        // Keeps the data range below from running backwards: in a frame of length 10 the name may
        // have at most 4 bytes.
        if (6 + nameLength > static_cast<std::size_t>(length))
            throw std::runtime_error("WireFormat: client frame name runs past the frame");
        Record message;
        message.reqId = getInt32(frame);
        message.name.assign(reinterpret_cast<const char*>(frame + 6), nameLength);
        message.data.assign(frame + 6 + nameLength, frame + length);
        messages.push_back(std::move(message));
        at += 4 + static_cast<std::size_t>(length);
    }
    // Erasing once after the loop keeps the `frame` pointers valid during it, and a throw above
    // leaves the buffer as it was, complete frames included.
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(at));
    return messages;
}

}  // namespace gameserver
