// ConcurrentQueue — a first-in first-out queue that any thread may fill and
// one consumer drains.
//
// Every operation holds the lock only for a constant-time step (putting a
// batch back costs its length), so a producer on a socket thread never
// waits behind the consumer's work.  The consumer may take everything at
// once (TakeAll) and work through it outside the lock; a Clear meanwhile is
// seen through the generation TakeAll returned, so that what was taken
// counts as dropped from then on, as if it had still been queued.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace KSFramework {

template <class T>
class ConcurrentQueue {
public:
    void Enqueue(T item) { Emplace(std::move(item)); }

    // Builds the item in place at the back of the queue.
    template <class... Args>
    void Emplace(Args&&... args) {
        std::lock_guard lock(mutex_);
        items_.emplace_back(std::forward<Args>(args)...);
    }

    // Appends `items` in their order in one step, leaving `items` empty (its
    // capacity kept for the next batch).
    void EnqueueAll(std::vector<T>& items) {
        {
            std::lock_guard lock(mutex_);
            for (T& item : items) items_.push_back(std::move(item));
        }
        items.clear();
    }

    // Takes the oldest item; nothing when the queue is empty.
    std::optional<T> TryDequeue() {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return std::nullopt;
        std::optional<T> item(std::move(items_.front()));
        items_.pop_front();
        return item;
    }

    // Moves everything queued into `into` (which must be empty), keeping
    // the order, and returns the generation it was taken in.
    std::uint64_t TakeAll(std::deque<T>& into) {
        std::lock_guard lock(mutex_);
        into.swap(items_);
        return generation_.load(std::memory_order_relaxed);
    }

    // Whether a Clear has run since TakeAll returned `generation`.
    bool ClearedSince(std::uint64_t generation) const {
        return generation_.load(std::memory_order_acquire) != generation;
    }

    // Puts what is left of a batch taken in `generation` back in front of
    // what was queued since, unless a Clear has dropped it meanwhile;
    // leaves `rest` empty.
    void PutBack(std::deque<T>& rest, std::uint64_t generation) {
        std::deque<T> dropped;
        {
            std::lock_guard lock(mutex_);
            if (generation_.load(std::memory_order_relaxed) != generation || rest.empty()) {
                dropped.swap(rest);
            } else {
                for (T& item : items_) rest.push_back(std::move(item));
                items_.swap(rest);
                rest.clear();
            }
        }
    }

    bool IsEmpty() const {
        std::lock_guard lock(mutex_);
        return items_.empty();
    }

    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

    // Drops everything queued so far; items enqueued afterwards are kept.
    void Clear() {
        std::deque<T> dropped;
        {
            std::lock_guard lock(mutex_);
            dropped.swap(items_);
            generation_.fetch_add(1, std::memory_order_release);
        }
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
    std::atomic<std::uint64_t> generation_ = 0;
};

}  // namespace KSFramework
