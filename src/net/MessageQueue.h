// MessageQueue — received messages on their way from the socket threads to
// Lua: first in, first out, filled by any thread, drained by one consumer.
//
// Producers queue a whole MessageBatch (the messages of one read) in one
// step; every operation holds the lock only for a short step (constant
// time, but for putting a taken batch back, which costs the number of
// batches involved), so a producer on a socket thread never waits behind
// the consumer's work; counting the queued messages takes no lock.  The
// consumer may take everything at once (TakeAll) and work through it
// outside the lock; a Clear meanwhile is seen through the generation
// TakeAll returned, so that what was taken counts as dropped from then on,
// as if it had still been queued.
//
// The queue keeps the sum of the MessageFootprint of what is undelivered
// (Bytes()), so that producers can bound it.  A taken message stays
// counted until the consumer marks it Delivered, as if it had still been
// queued; what is put back stays counted, and a Clear resets the sum.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "net/Message.h"
#include "net/MessageBatch.h"

namespace KSFramework {

class MessageQueue {
public:
    // Appends the messages of `batch` in their order in one step, leaving
    // `batch` empty; an empty batch queues nothing.
    void Enqueue(MessageBatch& batch);

    // Takes the oldest message; nothing when the queue is empty.
    std::optional<Message> TryDequeue();

    // Moves everything queued into `into` (which must be empty), keeping
    // the order, and returns the generation it was taken in.  The batch
    // taken before ends here: what of it was not put back is delivered.
    std::uint64_t TakeAll(std::deque<MessageBatch>& into);

    // Stops counting a taken message of `footprint` bytes among the
    // undelivered; the consumer calls it, on its own thread, as it hands the
    // message on.  Costs no lock and no atomic read-modify-write: only the
    // consumer writes the taken batch's sum, and a Clear stops it counting
    // through the generation instead of resetting it.
    void Delivered(std::size_t footprint) noexcept {
        const std::size_t left = taken_.load(std::memory_order_relaxed);
        taken_.store(left > footprint ? left - footprint : 0, std::memory_order_relaxed);
    }

    // Whether a Clear has run since TakeAll returned `generation`.
    bool ClearedSince(std::uint64_t generation) const {
        return generation_.load(std::memory_order_acquire) != generation;
    }

    // Puts the messages left in a batch taken in `generation` back in front
    // of what was queued since, unless a Clear has dropped them meanwhile;
    // leaves `rest` empty.
    void PutBack(std::deque<MessageBatch>& rest, std::uint64_t generation);

    bool IsEmpty() const;
    // The number of messages queued.
    std::size_t Count() const;
    // The sum of the footprints of the messages undelivered: those queued
    // and those of the taken batch not yet Delivered.
    std::size_t Bytes() const;

    // Drops everything queued so far; messages queued afterwards are kept.
    void Clear();

private:
    mutable std::mutex mutex_;
    std::deque<MessageBatch> batches_;
    std::atomic<std::uint64_t> generation_ = 0;
    // The number of queued messages, written under the lock and read
    // without it, and their bytes, under the lock.
    std::atomic<std::size_t> count_ = 0;
    std::size_t bytes_ = 0;
    // The bytes of the taken batch not yet Delivered, written by the
    // consumer only; they count while the generation is the one the batch
    // was taken in.
    std::atomic<std::size_t> taken_ = 0;
    std::uint64_t takenGeneration_ = 0;
};

}  // namespace KSFramework
