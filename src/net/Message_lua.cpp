// Message_lua — the script names of a received message.
#include "net/Message.h"

#include "platform/lua/Class.h"

namespace KSFramework {

void RegisterMessageGlue(lua::Env& env) {
    lua::Class<Message>(env, "KSFramework.Message")
        .field("PacketId", &Message::PacketId)
        .field("MsgName", &Message::MsgName)
        .field("ReqId", &Message::ReqId)
        .field("Data", &Message::Data);
}

}  // namespace KSFramework
