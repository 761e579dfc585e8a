// WireFormat — the game protocol's frames as the server writes and reads
// them: server frames (packet id, records, plain or gzip) out, client frames
// in.  Written apart from the client's own code so that each checks the other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gameserver {

using Bytes = std::vector<std::uint8_t>;

// One message: a record of a server frame, or the content of a client frame.
struct Record {
    std::int32_t reqId = 0;
    std::string name;
    Bytes data;

    friend bool operator==(const Record&, const Record&) = default;
};

class WireFormat {
public:
    // int32 R | int32 request id | uint16 name bytes | name | data.
    static Bytes EncodeRecord(const Record& record);
    // int32 packet id, then the records back to back.
    static Bytes Body(std::int32_t packetId, const std::vector<Record>& records);
    // int32 length | flag | rest, the rest exactly as given.
    static Bytes RawFrame(std::uint8_t flag, const Bytes& rest);
    // A whole server frame: flag 1 and the gzip of the body, or flag 0 and
    // the body.
    static Bytes ServerFrame(std::int32_t packetId, const std::vector<Record>& records, bool gzip = false);
    // A server frame over KCP, one message and no compression flag: int32
    // length | int32 packet id | int32 request id | uint16 name bytes | name |
    // data.
    static Bytes KcpServerFrame(std::int32_t packetId, const Record& record);
    // One gzip member of `data`.
    static Bytes Gzip(const Bytes& data);

    // A client frame: int32 length | int32 request id | uint16 name bytes |
    // name | payload.
    static Bytes ClientFrame(const Record& message);
    // Cuts every complete client frame off the front of `buffer` and returns
    // their messages; an incomplete frame stays.  A frame too short for its
    // header, or a negative length, throws std::runtime_error.
    static std::vector<Record> TakeClientFrames(Bytes& buffer);
};

}  // namespace gameserver
