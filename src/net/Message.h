// Message — one received message on its way from the socket threads to Lua.
//
// The payloads of the messages of one socket read share one block, and a
// large frame that waited for several reads is the block itself: Data is a
// range of it, and the block goes with the last message that holds it.
#pragma once

#include <cstdint>
#include <string>

#include "base/Bytes.h"
#include "platform/engine/SharedBytes.h"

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

}  // namespace KSFramework
