// Sequence — placing on the timeline and playing it in both directions.
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/Clock.h"

namespace tween {

// Builds a timeline of child tweens and callbacks and plays it as a single tween. Placing keeps
// the entries sorted by start and stretches the duration, which begins at zero, and it is refused
// once the sequence has started. During play the base class calls apply with a fraction and a loop
// number; apply settles loop changes and moveTo then brings the children to the new position.
// local_ remembers the last position shown, which decides the direction and which callbacks are
// passed.
Sequence::Sequence() : Tween(0) { ease_ = Ease::Linear; }

void Sequence::requireOpen() const {
    if (started_) throw std::invalid_argument("a sequence that has started takes nothing more");
}

std::int64_t Sequence::startOf(double at) const {
    if (!std::isfinite(at) || at < 0)
        throw std::invalid_argument("a sequence time must be a finite number of seconds >= 0, not " + std::to_string(at));
    return engine::Clock::delayTicks(at);
}

void Sequence::place(Entry entry) {
    requireOpen();
    if (entry.tween) {
        Tween& tween = *entry.tween;
        if (&tween == this) throw std::invalid_argument("a sequence cannot hold itself");
        if (!tween.isActive()) throw std::invalid_argument("a killed " + std::string(tween.kind()) + " cannot join a sequence");
        if (tween.inSequence()) throw std::invalid_argument("the " + std::string(tween.kind()) + " is in a sequence already");
        if (tween.loops() < 0) throw std::invalid_argument("a tween that loops for ever cannot join a sequence");
        // The checks come before this, so a refused tween is not adopted.
        tween.adopt();
        // The child's delay and loops are measured now; end_ does not follow later changes to
        // them.
        end_ = std::max(end_, entry.start + tween.fullTicks());
    } else {
        end_ = std::max(end_, entry.start);
    }
    // Callbacks set this too, so a join after appendCallback starts at the callback's time.
    lastStart_ = entry.start;
    setDuration(end_);
    // upper_bound lands behind entries with the same start, which keeps those in the order they
    // were placed.
    const auto after = std::upper_bound(entries_.begin(), entries_.end(), entry.start,
                                        [](std::int64_t start, const Entry& other) { return start < other.start; });
    entries_.insert(after, std::move(entry));
}

std::shared_ptr<Sequence> Sequence::append(std::shared_ptr<Tween> tween) {
    if (!tween) throw std::invalid_argument("no tween to append");
    place({end_, std::move(tween), nullptr});
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::join(std::shared_ptr<Tween> tween) {
    if (!tween) throw std::invalid_argument("no tween to join");
    place({lastStart_, std::move(tween), nullptr});
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::insert(double at, std::shared_ptr<Tween> tween) {
    if (!tween) throw std::invalid_argument("no tween to insert");
    place({startOf(at), std::move(tween), nullptr});
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::appendInterval(double seconds) {
    requireOpen();
    // No entry is made and lastStart_ stays, so a following join still lines up with the last
    // placed entry, not with the gap's end.
    end_ += startOf(seconds);
    setDuration(end_);
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::appendCallback(Callback callback) {
    if (!callback) throw std::invalid_argument("no callback to append");
    place({end_, nullptr, std::move(callback)});
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::insertCallback(double at, Callback callback) {
    if (!callback) throw std::invalid_argument("no callback to insert");
    place({startOf(at), nullptr, std::move(callback)});
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

void Sequence::rewind() {
    // Going backward lets the earliest child write last, so a property shared by several children
    // ends at its first start value. Children that have not started are skipped, since moving them
    // could begin them.
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
        if (entry->tween && entry->tween->started_ && entry->tween->isActive()) entry->tween->gotoTicks(0);
    // A position below zero makes callbacks at time 0 due again.
    local_ = -1;
}

void Sequence::apply(double fraction, int loop) {
    // Rounded rather than truncated, because fraction times duration may land just under the
    // intended tick.
    const auto local = static_cast<std::int64_t>(std::llround(fraction * static_cast<double>(durationTicks())));
    // A yoyo is left out because its next loop runs back from the end, so there is nothing to
    // rewind. However many loops one step crosses, the timeline is played out and rewound once.
    if (loop > loop_ && loopType() != LoopType::Yoyo) {
        // The loop that ended plays to its end before the next begins.
        moveTo(durationTicks());
        rewind();
    } else if (loop < loop_) {
        rewind();
    }
    loop_ = loop;
    if (!killed_) moveTo(local);
}

void Sequence::moveTo(std::int64_t local) {
    using engine::Clock;
    const auto childPosition = [local](const Entry& entry) {
        // A child whose time has not come is held at 0, and one that is over at its full length.
        return std::clamp<std::int64_t>(local - entry.start, 0, entry.tween->fullTicks());
    };
    if (local >= local_) {
        // Forward, in timeline order; callbacks fire as the position passes them.
        const std::int64_t from = local_;
        for (std::size_t i = 0; i < entries_.size() && !killed_; ++i) {
            const Entry entry = entries_[i];  // a callback may kill the sequence, never reshape it
            // Entries are sorted by start, so the later ones are not due either.
            if (!Clock::reaches(local, entry.start)) break;
            if (!entry.tween) {
                // Fires when this move crosses the start: going from 1 s to 2 s passes a callback
                // at 1.5 s, and the next move on from 2 s does not fire it again.
                if (from < 0 || !Clock::reaches(from, entry.start)) fire(entry.callback);
                continue;
            }
            Tween& tween = *entry.tween;
            const std::int64_t position = childPosition(entry);
            // A child already at its position is left alone, so a finished one does not repeat its
            // update callback. An unstarted child is moved even to position 0, because that is
            // what can begin it.
            if (tween.isActive() && (!tween.started_ || tween.positionTicks() != position)) tween.gotoTicks(position);
        }
    } else {
        // Backward (a yoyo's way back, or a move to an earlier time): in reverse order.
        for (auto entry = entries_.rbegin(); entry != entries_.rend() && !killed_; ++entry) {
            // Callbacks are silent on the way back, and a child that never started has nothing to
            // undo.
            if (!entry->tween || !entry->tween->started_ || !entry->tween->isActive()) continue;
            const std::int64_t position = childPosition(*entry);
            if (entry->tween->positionTicks() != position) entry->tween->gotoTicks(position);
        }
    }
    local_ = local;
}

}  // namespace tween
