// Sequence — tweens and callbacks placed on one timeline: appended one
// after another, joined to the start of the last one, or inserted at a
// time.  The sequence then plays them as one tween, with its own delay,
// loops and ease (linear by default).  A tween in a sequence is stepped
// by it, never by the manager, and is not killed when it completes; on a
// new loop of a restarting sequence its tweens go back to their starts.
// Incremental loops play as restarting ones.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace tween {

class Sequence : public Tween {
public:
    Sequence();

    const char* kind() const override { return "sequence"; }

    // Each throws std::invalid_argument for a tween that is missing, killed,
    // already in a sequence, this sequence or one that loops for ever, and
    // for a sequence that has already started.
    std::shared_ptr<Sequence> append(std::shared_ptr<Tween> tween);
    std::shared_ptr<Sequence> join(std::shared_ptr<Tween> tween);
    std::shared_ptr<Sequence> insert(double at, std::shared_ptr<Tween> tween);
    std::shared_ptr<Sequence> appendInterval(double seconds);
    std::shared_ptr<Sequence> appendCallback(Callback callback);
    std::shared_ptr<Sequence> insertCallback(double at, Callback callback);

    std::size_t size() const noexcept { return entries_.size(); }

protected:
    void apply(double fraction, int loop) override;

private:
    struct Entry {
        std::int64_t start;
        std::shared_ptr<Tween> tween;  // or a callback
        Callback callback;
    };

    void requireOpen() const;
    std::int64_t startOf(double at) const;
    void place(Entry entry);
    void rewind();
    // Shows the timeline at `local`, passing callbacks on the way forward.
    void moveTo(std::int64_t local);

    std::vector<Entry> entries_;  // by start, then in order of placing
    std::int64_t end_ = 0;        // where append places
    std::int64_t lastStart_ = 0;  // where join places
    std::int64_t local_ = -1;     // the timeline position shown
    int loop_ = 0;
};

}  // namespace tween
