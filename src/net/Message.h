// Message — one received message on its way from the socket threads to Lua.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Bytes.h"

namespace lua {
class Env;
}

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

// What a queued message holds in memory: the record itself, its name and its
// payload.
struct MessageFootprint {
    static constexpr std::size_t of(std::size_t nameBytes, std::size_t dataBytes) noexcept {
        return sizeof(Message) + nameBytes + dataBytes;
    }
    std::size_t operator()(const Message& message) const noexcept {
        return of(message.MsgName.size(), message.Data.size());
    }
};

// Publishes Message as KSFramework.Message, its four fields readable and
// writable.
void RegisterMessageGlue(lua::Env& env);

}  // namespace KSFramework
