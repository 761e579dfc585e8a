// NetQueues — one client world's received messages and connection events on
// their way from the socket threads to the world's main thread, oldest
// first.  The world holds them, and so does every connection it opens: a
// completion on the socket worker queues into the queues its connection
// captured, never into another world's, and a completion that runs after
// its world ended still has somewhere to put what it carries.
#pragma once

#include <cstdint>
#include <string>

#include "base/Bytes.h"
#include "net/ConcurrentQueue.h"
#include "net/ConnEvent.h"
#include "net/MessageBatch.h"
#include "net/MessageQueue.h"

namespace KSFramework {

struct NetQueues {
    MessageQueue mEvents;
    ConcurrentQueue<ConnEvent> mConnEvents;

    // Any thread; never blocks for more than a queue step.
    void AddConnEvent(ConnEvent evt) { mConnEvents.Enqueue(evt); }
    void AddEvent(std::int32_t packetId, std::string msgName, std::int32_t reqId, base::Bytes data);
    // Queues the messages of one socket read in order, in one step, and
    // leaves `messages` empty.
    void AddEvents(MessageBatch& messages) { mEvents.Enqueue(messages); }
    // Drops every event and message not yet delivered.
    void Clean() {
        mConnEvents.Clear();
        mEvents.Clear();
    }
};

}  // namespace KSFramework
