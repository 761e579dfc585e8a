// NetworkManager — the queues between the socket threads and the main thread.
#include "net/NetworkManager.h"

namespace KSFramework {

void NetworkManager::AddConnEvent(ConnEvent evt) { mConnEvents.Enqueue(evt); }

void NetworkManager::AddEvent(std::int32_t packetId, std::string msgName, std::int32_t reqId, engine::Bytes data) {
    mEvents.Emplace(packetId, std::move(msgName), reqId, std::move(data));
}

void NetworkManager::AddEvents(std::vector<Message>& messages) { mEvents.EnqueueAll(messages); }

void NetworkManager::CleanNetEvents() {
    mConnEvents.Clear();
    mEvents.Clear();
}

}  // namespace KSFramework
