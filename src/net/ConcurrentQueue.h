// ConcurrentQueue — a first-in first-out queue that any thread may fill and
// one consumer drains (the connection events; the messages have their
// MessageQueue).
//
// Every operation holds the lock only for a constant-time step, so a
// producer on a socket thread never waits behind the consumer's work.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace KSFramework {

template <class T>
class ConcurrentQueue {
public:
    void Enqueue(T item) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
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
        std::lock_guard lock(mutex_);
        dropped.swap(items_);
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
};

}  // namespace KSFramework
