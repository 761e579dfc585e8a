// Message — one received message on its way from the socket threads to Lua.
#pragma once

#include <cstdint>
#include <string>

#include "base/Bytes.h"

namespace KSFramework {

class Message {
public:
    Message(std::int32_t packetId, std::string msgName, std::int32_t reqId, base::Bytes data)
        : PacketId(packetId), MsgName(std::move(msgName)), ReqId(reqId), Data(std::move(data)) {}

    std::int32_t PacketId;
    std::string MsgName;
    std::int32_t ReqId;
    base::Bytes Data;
};

}  // namespace KSFramework
