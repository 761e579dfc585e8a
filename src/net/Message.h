// Message — one received message, as scripts and callers of
// MessageQueue::TryDequeue see it.
//
// Data is a range of a shared block (the bytes of the read the message came
// in, or the large frame that waited for several reads), and the block goes
// with the last message that holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Bytes.h"
#include "platform/engine/SharedBytes.h"

namespace lua {
class Env;
}

namespace KSFramework {

class Message {
public:
    Message(std::int32_t packetId, std::string msgName, std::int32_t reqId, base::Bytes data)
        : Message(packetId, std::move(msgName), reqId, engine::SharedBytes(std::move(data))) {}
    Message(std::int32_t packetId, std::string msgName, std::int32_t reqId, engine::SharedBytes data)
        : PacketId(packetId), MsgName(std::move(msgName)), ReqId(reqId), Data(std::move(data)) {}

    std::int32_t PacketId;
    std::string MsgName;
    std::int32_t ReqId;
    engine::SharedBytes Data;
};

// What a queued message weighs against MaxQueuedMessageBytes: as much as a
// Message holding it, with its name and payload.  The queue keeps messages
// more compactly (MessageBatch); what it holds beyond this is, per read, the
// frame bytes around the payloads in the copy of the read's frames, which
// is at most the read's length.
struct MessageFootprint {
    static constexpr std::size_t of(std::size_t nameBytes, std::size_t dataBytes) noexcept {
        return sizeof(Message) + nameBytes + dataBytes;
    }
};

// Publishes Message as KSFramework.Message: its constructor and its four
// fields, readable and writable.
void RegisterMessageGlue(lua::Env& env);

}  // namespace KSFramework
