// ConcurrentQueue — a first-in first-out queue that any thread may fill and
// one consumer drains.
//
// Every operation holds the lock only for a constant-time step, so a
// producer on a socket thread never waits behind the consumer's work.
// `Measure` gives each item's size in bytes; the queue keeps the sum of what
// it holds (Bytes()), so that producers can bound it.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace KSFramework {

// Items of no particular size.
struct Unmeasured {
    template <class T>
    constexpr std::size_t operator()(const T&) const noexcept {
        return 0;
    }
};

template <class T, class Measure = Unmeasured>
class ConcurrentQueue {
public:
    void Enqueue(T item) { Emplace(std::move(item)); }

    // Builds the item in place at the back of the queue.
    template <class... Args>
    void Emplace(Args&&... args) {
        std::lock_guard lock(mutex_);
        bytes_ += Measure{}(items_.emplace_back(std::forward<Args>(args)...));
    }

    // Appends `items` in their order in one step, leaving `items` empty (its
    // capacity kept for the next batch).
    void EnqueueAll(std::vector<T>& items) {
        {
            std::lock_guard lock(mutex_);
            for (T& item : items) bytes_ += Measure{}(items_.emplace_back(std::move(item)));
        }
        items.clear();
    }

    // Takes the oldest item; nothing when the queue is empty.
    std::optional<T> TryDequeue() {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return std::nullopt;
        std::optional<T> item(std::move(items_.front()));
        items_.pop_front();
        bytes_ -= Measure{}(*item);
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

    // The sum of the sizes of the items queued.
    std::size_t Bytes() const {
        std::lock_guard lock(mutex_);
        return bytes_;
    }

    // Drops everything queued so far; items enqueued afterwards are kept.
    void Clear() {
        std::deque<T> dropped;
        {
            std::lock_guard lock(mutex_);
            dropped.swap(items_);
            bytes_ = 0;
        }
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
    std::size_t bytes_ = 0;
};

}  // namespace KSFramework
