// Message — one received message on its way from the socket threads to Lua.
//
// The payloads of the messages of one socket read share one block, and a
// large frame that waited for several reads is the block itself: Data is a
// range of it, and the block goes with the last message that holds it.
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
