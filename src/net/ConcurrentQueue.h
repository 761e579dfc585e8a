// ConcurrentQueue — a first-in first-out queue that any thread may fill and
// one consumer drains.
//
// Every operation holds the lock only for a constant-time step, so a
// producer on a socket thread never waits behind the consumer's work.
#pragma once

#include <cstddef>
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
        }
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
};

}  // namespace KSFramework
