// ConcurrentQueueTest — taking the whole queue, putting a batch's rest back
// in front of later arrivals, a Clear meanwhile dropping that rest, and the
// undelivered bytes through all three.
#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <thread>
#include <vector>

#include "net/ConcurrentQueue.h"

namespace {

using KSFramework::ConcurrentQueue;

// An int weighs its value.
struct Weight {
    // Passed as the queue's second template argument, it makes Bytes() a sum that is easy to
    // follow: items 10, 20 and 30 count as 60.
    std::size_t operator()(int item) const noexcept { return static_cast<std::size_t>(item); }
};

// Stops at the first empty result, so it gives the full content only when no other thread is
// adding items.
std::vector<int> drain(ConcurrentQueue<int>& queue) {
    std::vector<int> items;
    while (const auto item = queue.TryDequeue()) items.push_back(*item);
    return items;
}

TEST(ConcurrentQueue, TheRestOfATakenBatchGoesBackBeforeWhatArrivedMeanwhile) {
    ConcurrentQueue<int> queue;
    for (int i = 1; i <= 4; ++i) queue.Enqueue(i);
    std::deque<int> batch;
    // The returned generation marks the moment of the take; ClearedSince and PutBack need it to
    // tell whether a Clear came in between.
    const auto generation = queue.TakeAll(batch);
    EXPECT_EQ(batch, (std::deque<int>{1, 2, 3, 4}));
    EXPECT_TRUE(queue.IsEmpty());

    batch.pop_front();
    queue.Enqueue(5);
    EXPECT_FALSE(queue.ClearedSince(generation));
    // The rest 2, 3, 4 goes in front of the 5 that arrived later, and the batch is left empty.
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
    // Clear runs on another thread, but the join makes it finish before the next line, so the
    // order of events is fixed.
    std::thread([&] { queue.Clear(); }).join();
    queue.Enqueue(3);
    EXPECT_TRUE(queue.ClearedSince(generation));
    // The generation is out of date, so 1 and 2 are dropped. The batch is emptied all the same,
    // and the newer 3 is kept.
    queue.PutBack(batch, generation);
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(drain(queue), (std::vector<int>{3}));
}

TEST(ConcurrentQueue, ATakenItemCountsUntilDeliveredAndThePutBackRestStaysCounted) {
    ConcurrentQueue<int, Weight> queue;
    queue.Enqueue(10);
    queue.Enqueue(20);
    queue.Enqueue(30);
    std::deque<int> batch;
    const auto generation = queue.TakeAll(batch);
    EXPECT_EQ(queue.Bytes(), 60u) << "taken is not delivered";

    // Takes the 10 off the total, 60 to 50. It needs the item itself, so it comes before
    // pop_front.
    queue.Delivered(batch.front());
    batch.pop_front();
    EXPECT_EQ(queue.Bytes(), 50u);
    queue.Enqueue(4);
    EXPECT_EQ(queue.Bytes(), 54u);
    queue.PutBack(batch, generation);
    // 20 and 30 were still counted while outside the queue, so putting them back must not add them
    // again: 20 + 30 + 4 = 54.
    EXPECT_EQ(queue.Bytes(), 54u);
    EXPECT_EQ(queue.TryDequeue(), 20);
    // TryDequeue takes the weight off by itself, with no call to Delivered: 54 - 20 = 34.
    EXPECT_EQ(queue.Bytes(), 34u);
}

TEST(ConcurrentQueue, AClearResetsTheBytesOfTheTakenBatchAndLaterDeliveriesLeaveThemAtZero) {
    ConcurrentQueue<int, Weight> queue;
    queue.Enqueue(10);
    queue.Enqueue(20);
    std::deque<int> batch;
    const auto generation = queue.TakeAll(batch);
    queue.Clear();
    EXPECT_EQ(queue.Bytes(), 0u);
    // Clear already took this item's 10 off; subtracting it again from an unsigned zero would give
    // a huge number.
    queue.Delivered(batch.front());
    EXPECT_EQ(queue.Bytes(), 0u) << "no wrap below zero";
    queue.Enqueue(5);
    queue.PutBack(batch, generation);
    // The 20 left with the Clear, so the new 5 is what counts.
    EXPECT_EQ(queue.Bytes(), 5u);
}

TEST(ConcurrentQueue, ProducersOnOtherThreadsLoseNothingWhileTheConsumerTakesBatches) {
    ConcurrentQueue<int> queue;
    constexpr int kPerProducer = 20000;
    std::vector<std::thread> producers;
    for (int p = 0; p < 2; ++p)
        producers.emplace_back([&queue, p] {
            // Each producer has its own range of values, 0 to 19999 and 20000 to 39999, so an item
            // tells who sent it: 20005 / 20000 is 1.
            for (int i = 0; i < kPerProducer; ++i) queue.Enqueue(p * kPerProducer + i);
        });
    // Starts below the first item of producer 0, which is 0, so that the greater-than check holds
    // for it too.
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
    // Joined before the vector goes out of scope, because destroying a thread that is still
    // joinable ends the program.
    for (std::thread& producer : producers) producer.join();
    EXPECT_TRUE(queue.IsEmpty());
}

}  // namespace
