// Message_lua — the script names of a received message.
#include "net/Message.h"

#include <cstdint>
#include <string>
#include <utility>

#include "base/Bytes.h"
#include "platform/lua/Class.h"

namespace KSFramework {

void RegisterMessageGlue(lua::Env& env) {
    lua::Class<Message>(env, "KSFramework.Message")
        .constructor<std::int32_t, std::string, std::int32_t, base::Bytes>()
        .field("PacketId", &Message::PacketId)
        .field("MsgName", &Message::MsgName)
        .field("ReqId", &Message::ReqId)
        // The payload is a range of a shared block; scripts see its bytes.
        .property("Data", [](const Message& self) { return self.Data.text(); },
                  [](Message& self, base::Bytes data) { self.Data = engine::SharedBytes(std::move(data)); });
}

}  // namespace KSFramework
