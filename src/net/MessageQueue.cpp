// MessageQueue — the lock steps; what is dropped is freed outside the lock.
#include "net/MessageQueue.h"

#include <utility>

namespace KSFramework {

void MessageQueue::Enqueue(MessageBatch& batch) {
    if (batch.Empty()) {
        // A batch whose records were all consumed still holds its names and blocks; clearing frees
        // them and restarts its indices at 0.
        batch.Clear();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        count_.store(count_.load(std::memory_order_relaxed) + batch.Count(), std::memory_order_relaxed);
        bytes_ += batch.Bytes();
        // Count and bytes were read above because the move takes the records out of the batch.
        batches_.push_back(std::move(batch));
    }
    // Moving copies the plain read position and byte sum, so only a fresh object makes the
    // caller's batch truly empty.
    batch = MessageBatch();
}

std::optional<Message> MessageQueue::TryDequeue() {
    // Declared before the lock, so it is destroyed after the unlock and the used-up names and
    // blocks are freed there.
    MessageBatch spent;
    std::lock_guard lock(mutex_);
    if (batches_.empty()) return std::nullopt;
    MessageBatch& front = batches_.front();
    const MessageBatch::Record& record = front.Front();
    std::optional<Message> message(front.ToMessage(record));
    bytes_ -= front.Footprint(record);
    count_.store(count_.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    front.PopFront();
    if (front.Empty()) {
        spent = std::move(front);
        batches_.pop_front();
    }
    return message;
}

std::uint64_t MessageQueue::TakeAll(std::deque<MessageBatch>& into) {
    // Nothing queued (the common case, once a frame): no lock.  Only the
    // consumer writes the taken sum.
    if (count_.load(std::memory_order_relaxed) == 0) {
        // Zero ends the batch taken before: whatever was not put back stops counting in Bytes().
        taken_.store(0, std::memory_order_relaxed);
        return generation_.load(std::memory_order_acquire);
    }
    std::lock_guard lock(mutex_);
    // Anything already in `into` would enter the queue uncounted, hence the rule that it is empty.
    into.swap(batches_);
    taken_.store(bytes_, std::memory_order_relaxed);
    takenGeneration_ = generation_.load(std::memory_order_relaxed);
    bytes_ = 0;
    count_.store(0, std::memory_order_relaxed);
    return takenGeneration_;
}

void MessageQueue::PutBack(std::deque<MessageBatch>& rest, std::uint64_t generation) {
    while (!rest.empty() && rest.front().Empty()) rest.pop_front();
    std::deque<MessageBatch> dropped;
    {
        std::lock_guard lock(mutex_);
        taken_.store(0, std::memory_order_relaxed);
        if (generation_.load(std::memory_order_relaxed) != generation || rest.empty()) {
            dropped.swap(rest);
        } else {
            std::size_t count = count_.load(std::memory_order_relaxed);
            for (const MessageBatch& batch : rest) {
                count += batch.Count();
                bytes_ += batch.Bytes();
            }
            count_.store(count, std::memory_order_relaxed);
            // `rest` holds the older messages, so the newer batches go behind it: rest [A] and
            // queued [B, C] become [A, B, C].
            for (MessageBatch& batch : batches_) rest.push_back(std::move(batch));
            batches_.swap(rest);
            rest.clear();
        }
    }
}

bool MessageQueue::IsEmpty() const { return count_.load(std::memory_order_relaxed) == 0; }

std::size_t MessageQueue::Count() const { return count_.load(std::memory_order_relaxed); }

std::size_t MessageQueue::Bytes() const {
    std::lock_guard lock(mutex_);
    const bool counted = takenGeneration_ == generation_.load(std::memory_order_relaxed);
    // With 300 bytes taken and 200 queued this gives 500; after a Clear the generations differ and
    // only newly queued bytes count.
    return bytes_ + (counted ? taken_.load(std::memory_order_relaxed) : 0);
}

void MessageQueue::Clear() {
    std::deque<MessageBatch> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(batches_);
    count_.store(0, std::memory_order_relaxed);
    bytes_ = 0;
    // Raised under the lock, so PutBack sees either the old generation and requeues before the
    // drop, or the new one and discards.
    generation_.fetch_add(1, std::memory_order_release);
}

}  // namespace KSFramework
