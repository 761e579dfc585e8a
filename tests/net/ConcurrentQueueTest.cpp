// ConcurrentQueueTest — taking the whole queue, putting a batch's rest back
// in front of later arrivals, and a Clear meanwhile dropping that rest.
#include <gtest/gtest.h>

#include <deque>
#include <thread>
#include <vector>

#include "net/ConcurrentQueue.h"

namespace {

using KSFramework::ConcurrentQueue;

std::vector<int> drain(ConcurrentQueue<int>& queue) {
    std::vector<int> items;
    while (const auto item = queue.TryDequeue()) items.push_back(*item);
    return items;
}

TEST(ConcurrentQueue, TheRestOfATakenBatchGoesBackBeforeWhatArrivedMeanwhile) {
    ConcurrentQueue<int> queue;
    for (int i = 1; i <= 4; ++i) queue.Enqueue(i);
    std::deque<int> batch;
    const auto generation = queue.TakeAll(batch);
    EXPECT_EQ(batch, (std::deque<int>{1, 2, 3, 4}));
    EXPECT_TRUE(queue.IsEmpty());

    batch.pop_front();
    queue.Enqueue(5);
    EXPECT_FALSE(queue.ClearedSince(generation));
    queue.PutBack(batch, generation);
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(drain(queue), (std::vector<int>{2, 3, 4, 5}));
}

TEST(ConcurrentQueue, AClearAfterTheTakeDropsTheRestOfTheBatch) {
    ConcurrentQueue<int> queue;
    queue.Enqueue(1);
    queue.Enqueue(2);
    std::deque<int> batch;
    const auto generation = queue.TakeAll(batch);
    std::thread([&] { queue.Clear(); }).join();
    queue.Enqueue(3);
    EXPECT_TRUE(queue.ClearedSince(generation));
    queue.PutBack(batch, generation);
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(drain(queue), (std::vector<int>{3}));
}

TEST(ConcurrentQueue, ProducersOnOtherThreadsLoseNothingWhileTheConsumerTakesBatches) {
    ConcurrentQueue<int> queue;
    constexpr int kPerProducer = 20000;
    std::vector<std::thread> producers;
    for (int p = 0; p < 2; ++p)
        producers.emplace_back([&queue, p] {
            for (int i = 0; i < kPerProducer; ++i) queue.Enqueue(p * kPerProducer + i);
        });
    std::vector<int> last(2, -1);
    int taken = 0;
    std::deque<int> batch;
    while (taken < 2 * kPerProducer) {
        queue.TakeAll(batch);
        for (const int item : batch) {
            const int producer = item / kPerProducer;
            EXPECT_GT(item, last[producer]) << "each producer's items stay in order";
            last[producer] = item;
            ++taken;
        }
        batch.clear();
    }
    for (std::thread& producer : producers) producer.join();
    EXPECT_TRUE(queue.IsEmpty());
}

}  // namespace
