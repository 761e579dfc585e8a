// NetworkManager — the hand-over point between the socket threads and the
// main thread: two queues, connection events and received messages.
//
// The socket layer's completions only ever enqueue here; the main thread
// drains the queues once per frame and hands their contents to Lua.  Both
// queues are process-wide, like the one game connection they serve.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Bytes.h"
#include "net/ConcurrentQueue.h"
#include "net/ConnEvent.h"
#include "net/Message.h"

namespace KSFramework {

class NetworkManager {
public:
    // Received messages waiting for Lua, oldest first.
    static inline ConcurrentQueue<Message> mEvents;
    // Connection events waiting for Lua, oldest first.
    static inline ConcurrentQueue<ConnEvent> mConnEvents;

    // Any thread; never blocks for more than a queue step.
    static void AddConnEvent(ConnEvent evt);
    static void AddEvent(std::int32_t packetId, std::string msgName, std::int32_t reqId, engine::Bytes data);
    // Queues the messages of one socket read in order, in one step, and
    // leaves `messages` empty.
    static void AddEvents(std::vector<Message>& messages);
    // Drops every event and message not yet delivered.
    static void CleanNetEvents();
};

}  // namespace KSFramework
