// ConcurrentQueue — a first-in first-out queue that any thread may fill and
// one consumer drains.
//
// Every operation holds the lock only for a constant-time step (putting a
// batch back costs its length), so a producer on a socket thread never
// waits behind the consumer's work.  The consumer may take everything at
// once (TakeAll) and work through it outside the lock; a Clear meanwhile is
// seen through the generation TakeAll returned, so that what was taken
// counts as dropped from then on, as if it had still been queued.
//
// `Measure` gives each item's size in bytes; the queue keeps the sum of what
// is undelivered (Bytes()), so that producers can bound it.  A taken item
// stays counted until the consumer marks it Delivered, as if it had still
// been queued; what is put back stays counted, and a Clear resets the sum.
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

    // Moves everything queued into `into` (which must be empty), keeping
    // the order, and returns the generation it was taken in.  The batch
    // taken before ends here: what of it was not put back is delivered.
    std::uint64_t TakeAll(std::deque<T>& into) {
        std::lock_guard lock(mutex_);
        into.swap(items_);
        taken_.store(bytes_, std::memory_order_relaxed);
        bytes_ = 0;
        return generation_.load(std::memory_order_relaxed);
    }

    // Stops counting `item`, taken by TakeAll, among the undelivered; the
    // consumer calls it as it hands the item on.  Costs no lock.
    void Delivered(const T& item) noexcept {
        const std::size_t size = Measure{}(item);
        std::size_t left = taken_.load(std::memory_order_relaxed);
        // A Clear meanwhile has set the sum to 0 already.
        while (!taken_.compare_exchange_weak(left, left > size ? left - size : 0, std::memory_order_relaxed)) {
        }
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
            taken_.store(0, std::memory_order_relaxed);
            if (generation_.load(std::memory_order_relaxed) != generation || rest.empty()) {
                dropped.swap(rest);
            } else {
                for (const T& item : rest) bytes_ += Measure{}(item);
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

    // The sum of the sizes of the items undelivered: those queued and those
    // of the taken batch not yet Delivered.
    std::size_t Bytes() const {
        std::lock_guard lock(mutex_);
        return bytes_ + taken_.load(std::memory_order_relaxed);
    }

    // Drops everything queued so far; items enqueued afterwards are kept.
    void Clear() {
        std::deque<T> dropped;
        {
            std::lock_guard lock(mutex_);
            dropped.swap(items_);
            bytes_ = 0;
            taken_.store(0, std::memory_order_relaxed);
            generation_.fetch_add(1, std::memory_order_release);
        }
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
    std::atomic<std::uint64_t> generation_ = 0;
    // Queued items' bytes, under the lock.
    std::size_t bytes_ = 0;
    // The bytes of the taken batch not yet Delivered; only the consumer
    // lowers it outside the lock.
    std::atomic<std::size_t> taken_ = 0;
};

}  // namespace KSFramework
