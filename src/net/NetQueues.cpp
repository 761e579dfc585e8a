// NetQueues — a single message made into a batch of one.
#include "net/NetQueues.h"

#include <utility>

namespace KSFramework {

void NetQueues::AddEvent(std::int32_t packetId, std::string msgName, std::int32_t reqId, base::Bytes data) {
    MessageBatch message;
    const std::size_t size = data.size();
    const std::uint32_t block = message.AddBlock(engine::SharedBytes(std::move(data)));
    message.Add(packetId, message.AddName(std::move(msgName)), reqId, block, 0, size);
    mEvents.Enqueue(message);
}

}  // namespace KSFramework
