// NetworkManagerTest — the two queues between the socket threads and the
// main thread: order per producer under concurrency (the producers holding
// the world's queues, as connections do), and CleanNetEvents.
#include "net/NetworkManager.h"

#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace KSFramework {
namespace {

TEST(NetworkManagerQueues, ConcurrentProducersKeepTheirOwnOrder) {
    constexpr int kProducers = 4;
    constexpr int kEach = 5000;
    const std::shared_ptr<NetQueues> queues = NetworkManager::state().queues;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([p, queues] {
            for (int i = 0; i < kEach; ++i) {
                queues->AddEvent(p, "m", i, base::Bytes{static_cast<std::uint8_t>(i)});
                if (i % 1000 == 0) queues->AddConnEvent(ConnEvent::Connected);
            }
        });
    // The consumer drains while the producers run, as the frame loop does.
    // Faults are counted, not asserted, so that the producers are always joined.
    std::map<int, int> next;
    int taken = 0;
    int outOfOrder = 0;
    int wrongData = 0;
    while (taken < kProducers * kEach) {
        auto m = queues->mEvents.TryDequeue();
        if (!m) continue;
        outOfOrder += m->ReqId != next[m->PacketId];
        wrongData += m->Data != base::Bytes{static_cast<std::uint8_t>(m->ReqId)};
        next[m->PacketId] = m->ReqId + 1;
        ++taken;
    }
    for (auto& t : producers) t.join();
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(wrongData, 0);
    EXPECT_TRUE(queues->mEvents.IsEmpty());
    EXPECT_EQ(queues->mConnEvents.Count(), std::size_t{kProducers * kEach / 1000});
}

TEST(NetworkManagerQueues, CleanNetEventsDropsBothQueuesAndKeepsLaterItems) {
    NetworkManager::AddConnEvent(ConnEvent::Disconnected);
    NetworkManager::AddEvent(1, "old", 1, {});
    NetworkManager::CleanNetEvents();
    EXPECT_TRUE(NetworkManager::queues().mConnEvents.IsEmpty());
    EXPECT_TRUE(NetworkManager::queues().mEvents.IsEmpty());
    NetworkManager::AddConnEvent(ConnEvent::Connected);
    NetworkManager::AddEvent(2, "new", 2, {3});
    EXPECT_EQ(NetworkManager::queues().mConnEvents.TryDequeue(), ConnEvent::Connected);
    const auto m = NetworkManager::queues().mEvents.TryDequeue();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->MsgName, "new");
    EXPECT_EQ(m->PacketId, 2);
    EXPECT_EQ(m->ReqId, 2);
    EXPECT_EQ(m->Data, base::Bytes{3});
    EXPECT_FALSE(NetworkManager::queues().mEvents.TryDequeue());
}

}  // namespace
}  // namespace KSFramework
