// ReceiveBounds — the limits of the game connection's receive path.  Each
// client world has its set (SocketClient::State, loaded from the build
// settings by SocketClient::LoadBounds); a connection keeps the set that
// was in force when it was opened, so that the socket worker reads only
// what its connection carries.
#pragma once

#include <cstddef>

namespace KSFramework {

struct ReceiveBounds {
    // A gzip frame whose body would inflate beyond this many bytes is an
    // unpacking failure.
    std::size_t MaxUnzippedFrameBytes = std::size_t{64} << 20;
    // A frame of more records than this is an unpacking failure, however
    // small it is: a gzip frame of tiny records would otherwise become
    // millions of messages.
    std::size_t MaxFrameRecords = 65536;
    // Received messages waiting for Lua (the queue's Bytes() at the read's
    // first record, with those of the read being unpacked) never exceed
    // this many bytes: a record beyond it is an unpacking failure.
    std::size_t MaxQueuedMessageBytes = std::size_t{256} << 20;
};

}  // namespace KSFramework
