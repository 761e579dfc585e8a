// MessageQueueTest — taking the whole queue, putting a batch's rest back
// in front of later arrivals, a Clear meanwhile dropping that rest, the
// undelivered bytes through all three, and single messages taken across
// the batches they came in.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/MessageQueue.h"

namespace {

using KSFramework::MessageBatch;
using KSFramework::MessageFootprint;
using KSFramework::MessageQueue;

// A batch of messages, one per id: packet id `id`, request id -id, named
// "m<id>", carrying `id` bytes of value `id`, the payloads in one block.
MessageBatch batchOf(std::initializer_list<int> ids) {
    // The payloads lie end to end in id order: ids 1 and 2 give the bytes 1, 2, 2, with message 1
    // at offset 0 and message 2 at offset 1. A wrong offset or length therefore shows up as a
    // wrong byte value or size.
    base::Bytes block;
    for (const int id : ids) block.insert(block.end(), static_cast<std::size_t>(id), static_cast<std::uint8_t>(id));
    MessageBatch batch;
    // Messages refer to their block by the index AddBlock returns, so the block has to be added
    // before them.
    const std::uint32_t home = batch.AddBlock(engine::SharedBytes(std::move(block)));
    std::size_t offset = 0;
    for (const int id : ids) {
        batch.Add(id, batch.AddName("m" + std::to_string(id)), -id, home, offset, static_cast<std::size_t>(id));
        offset += static_cast<std::size_t>(id);
    }
    return batch;
}

void enqueue(MessageQueue& queue, std::initializer_list<int> ids) {
    MessageBatch batch = batchOf(ids);
    queue.Enqueue(batch);
    // Enqueue takes the messages out of the caller's batch and leaves it empty.
    EXPECT_TRUE(batch.Empty());
}

// What message `id` weighs.
std::size_t weight(int id) { return MessageFootprint::of(std::to_string(id).size() + 1, static_cast<std::size_t>(id)); }

// The packet ids of the messages taken one by one, each checked whole.
std::vector<int> drain(MessageQueue& queue) {
    std::vector<int> ids;
    while (const auto message = queue.TryDequeue()) {
        const int id = message->PacketId;
        EXPECT_EQ(message->ReqId, -id);
        EXPECT_EQ(message->MsgName, "m" + std::to_string(id));
        EXPECT_EQ(message->Data, base::Bytes(static_cast<std::size_t>(id), static_cast<std::uint8_t>(id)));
        ids.push_back(id);
    }
    return ids;
}

// The packet ids left in taken batches, in order.
std::vector<int> idsOf(const std::deque<MessageBatch>& batches) {
    std::vector<int> ids;
    // Each batch is copied, so popping its messages here leaves the caller's batches as they were.
    for (MessageBatch batch : batches)
        for (; !batch.Empty(); batch.PopFront()) ids.push_back(batch.Front().packetId);
    return ids;
}

// Consumes the oldest message of the front batch as the dispatch does.
void deliverOne(MessageQueue& queue, std::deque<MessageBatch>& batches) {
    MessageBatch& batch = batches.front();
    // The footprint is read while the message is still at the front; after PopFront it could no
    // longer be looked up. An emptied batch is removed at once because the next call reads the
    // front of the first batch.
    queue.Delivered(batch.Footprint(batch.Front()));
    batch.PopFront();
    if (batch.Empty()) batches.pop_front();
}

TEST(MessageQueue, SingleMessagesComeInOrderAcrossBatchesAndKeepTheirPayloads) {
    MessageQueue queue;
    enqueue(queue, {1, 2});
    // An empty batch must neither count as a message nor stop TryDequeue from reaching the batch
    // after it.
    enqueue(queue, {});
    enqueue(queue, {3});
    EXPECT_EQ(queue.Count(), 3u);
    EXPECT_EQ(queue.Bytes(), weight(1) + weight(2) + weight(3));
    EXPECT_EQ(drain(queue), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.Bytes(), 0u);
}

TEST(MessageQueue, TheRestOfATakenBatchGoesBackBeforeWhatArrivedMeanwhile) {
    MessageQueue queue;
    enqueue(queue, {1, 2});
    enqueue(queue, {3, 4});
    std::deque<MessageBatch> batches;
    // The generation marks the moment of the take. PutBack needs it to tell whether a Clear has
    // happened since.
    const auto generation = queue.TakeAll(batches);
    EXPECT_EQ(idsOf(batches), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(queue.IsEmpty());

    deliverOne(queue, batches);
    deliverOne(queue, batches);
    // The third delivery crosses into the second batch: 1 and 2 use up the first, 3 comes from the
    // second, and 4 alone is left to go back.
    deliverOne(queue, batches);
    enqueue(queue, {5});
    EXPECT_FALSE(queue.ClearedSince(generation));
    queue.PutBack(batches, generation);
    EXPECT_TRUE(batches.empty());
    EXPECT_EQ(queue.Count(), 2u);
    EXPECT_EQ(drain(queue), (std::vector<int>{4, 5}));
}

TEST(MessageQueue, AClearAfterTheTakeDropsTheRestOfTheBatch) {
    MessageQueue queue;
    enqueue(queue, {1, 2});
    std::deque<MessageBatch> batches;
    const auto generation = queue.TakeAll(batches);
    // The clear runs on another thread, and the join makes sure it is finished before message 3
    // arrives, so 3 must survive it.
    std::thread([&] { queue.Clear(); }).join();
    enqueue(queue, {3});
    EXPECT_TRUE(queue.ClearedSince(generation));
    // The old generation makes PutBack discard messages 1 and 2 but still empty the caller's
    // deque.
    queue.PutBack(batches, generation);
    EXPECT_TRUE(batches.empty());
    EXPECT_EQ(drain(queue), (std::vector<int>{3}));
}

TEST(MessageQueue, ATakenMessageCountsUntilDeliveredAndThePutBackRestStaysCounted) {
    MessageQueue queue;
    enqueue(queue, {10, 20, 30});
    std::deque<MessageBatch> batches;
    const auto generation = queue.TakeAll(batches);
    EXPECT_EQ(queue.Bytes(), weight(10) + weight(20) + weight(30)) << "taken is not delivered";

    deliverOne(queue, batches);
    EXPECT_EQ(queue.Bytes(), weight(20) + weight(30));
    // New arrivals add to the bytes of the taken messages, so a bound on the bytes also covers
    // messages that are taken but not yet delivered.
    enqueue(queue, {4});
    EXPECT_EQ(queue.Bytes(), weight(20) + weight(30) + weight(4));
    // Putting back must not add the bytes of 20 and 30 a second time, since they were never
    // subtracted.
    queue.PutBack(batches, generation);
    EXPECT_EQ(queue.Bytes(), weight(20) + weight(30) + weight(4));
    EXPECT_EQ(queue.TryDequeue()->PacketId, 20);
    EXPECT_EQ(queue.Bytes(), weight(30) + weight(4));
}

TEST(MessageQueue, AClearResetsTheBytesOfTheTakenBatchAndLaterDeliveriesLeaveThemAtZero) {
    MessageQueue queue;
    enqueue(queue, {10, 20});
    std::deque<MessageBatch> batches;
    const auto generation = queue.TakeAll(batches);
    queue.Clear();
    EXPECT_EQ(queue.Bytes(), 0u);
    // Message 10 was taken before the clear, which already removed its bytes. Subtracting them
    // again would wrap the unsigned count to a huge value.
    deliverOne(queue, batches);
    EXPECT_EQ(queue.Bytes(), 0u) << "no wrap below zero";
    enqueue(queue, {5});
    // Message 20 belongs to the cleared generation and is dropped, so just message 5 is counted.
    queue.PutBack(batches, generation);
    EXPECT_EQ(queue.Bytes(), weight(5));
}

TEST(MessageQueue, ProducersOnOtherThreadsLoseNothingWhileTheConsumerTakesBatches) {
    MessageQueue queue;
    constexpr int kPerProducer = 20000;
    std::vector<std::thread> producers;
    for (int p = 0; p < 2; ++p)
        producers.emplace_back([&queue, p] {
            for (int i = 0; i < kPerProducer; i += 2) {
                MessageBatch batch;
                // The messages carry no data, but each still names a block, so an empty one is
                // added.
                const std::uint32_t block = batch.AddBlock(engine::SharedBytes());
                const std::uint32_t name = batch.AddName("m");
                for (int id = p * kPerProducer + i; id < p * kPerProducer + i + 2; ++id)
                    batch.Add(id, name, 0, block, 0, 0);
                queue.Enqueue(batch);
            }
        });
    // Producer 0 sends ids 0 to 19999 and producer 1 sends 20000 to 39999, so id / kPerProducer
    // names the sender. Starting at -1 lets id 0 pass the order check.
    std::vector<int> last(2, -1);
    int taken = 0;
    std::deque<MessageBatch> batches;
    while (taken < 2 * kPerProducer) {
        // A take may find nothing while the producers are busy; the loop then simply tries again
        // until all 40000 messages are counted.
        queue.TakeAll(batches);
        for (const int id : idsOf(batches)) {
            const int producer = id / kPerProducer;
            EXPECT_GT(id, last[producer]) << "each producer's messages stay in order";
            last[producer] = id;
            ++taken;
        }
        // Cleared so that no message is counted again in the next round.
        batches.clear();
    }
    for (std::thread& producer : producers) producer.join();
    EXPECT_TRUE(queue.IsEmpty());
}

}  // namespace
