// Tweens — eased tweening, stepped in creation order.
#include "platform/ui/Tweens.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>

namespace ui {
namespace {

// Runs tweeners by adding time to each on every update and reporting the eased value to its
// listeners. The scheduler shares ownership of what it steps, so a tween goes on even if its
// creator drops the pointer. A tweener ends by reaching its duration or by being killed; it then
// reports that it is not running and the next update drops it.
std::vector<std::shared_ptr<Tweener>>& active() {
    static std::vector<std::shared_ptr<Tweener>> tweeners;
    return tweeners;
}
// Counts clean() calls, so that an update notices one made by a listener.
std::uint64_t cleanings = 0;

}  // namespace

std::shared_ptr<Tweener> Tweener::onUpdate(UpdateListener listener) {
    onUpdate_ = std::move(listener);
    return shared_from_this();
}

std::shared_ptr<Tweener> Tweener::onComplete(CompleteListener listener) {
    onComplete_ = std::move(listener);
    return shared_from_this();
}

std::shared_ptr<Tweener> Tweener::setEase(tween::Ease ease) {
    ease_ = ease;
    return shared_from_this();
}

void Tweener::kill(bool complete) {
    if (!running()) return;
    if (complete) {
        value_ = to_;
        if (onUpdate_) onUpdate_(value_);
        finish();
    }
    killed_ = true;
}

void Tweener::finish() {
    // Set before the listener runs, so the tweener already counts as ended inside it and a kill
    // from there does nothing.
    completed_ = true;
    // Calls a copy, so the listener may replace itself while running.
    if (const CompleteListener listener = onComplete_) listener();
}

bool Tweener::step(double delta) {
    if (!running()) return false;
    elapsed_ += delta;
    // A duration of 0 ends here, before the division below could divide by it.
    const bool done = duration_ <= 0 || elapsed_ >= duration_;
    // From 10 to 20 over 2 seconds, a linear tween at 0.5 seconds gives 12.5. The last step uses
    // the end value itself, free of rounding.
    value_ = done ? to_ : from_ + (to_ - from_) * tween::evaluate(ease_, static_cast<float>(elapsed_ / duration_));
    if (onUpdate_) onUpdate_(value_);
    // Asked again because the update listener may have killed the tweener, which must then not
    // complete.
    if (done && running()) finish();
    return running();
}

std::shared_ptr<Tweener> Tweens::to(float from, float to, float duration) {
    if (!std::isfinite(duration) || duration < 0)
        throw std::invalid_argument("a tween's duration must be a finite number of seconds, not " +
                                    std::to_string(duration));
    auto tweener = std::make_shared<Tweener>(from, to, duration);
    active().push_back(tweener);
    return tweener;
}

void Tweens::update(double delta) {
    // The running tweeners step from a list of their own: listeners may
    // start tweens (they wait for the next update) or clean the scheduler.
    std::vector<std::shared_ptr<Tweener>> running = std::move(active());
    active().clear();
    const std::uint64_t cleaningsBefore = cleanings;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < running.size(); ++i)
        if (running[i]->step(delta)) {
            // Survivors move down over the ended ones, keeping their order.
            if (kept != i) running[kept] = std::move(running[i]);
            ++kept;
        }
    running.resize(kept);
    // After a clean, the survivors are dropped with this local list; tweens started after it are
    // already in the active list and stay.
    if (cleanings != cleaningsBefore) return;
    std::vector<std::shared_ptr<Tweener>>& started = active();
    // Older tweeners go before those started during this update, which keeps creation order.
    running.insert(running.end(), std::make_move_iterator(started.begin()), std::make_move_iterator(started.end()));
    started = std::move(running);
}

void Tweens::clean() {
    active().clear();
    ++cleanings;
}

// Killed tweeners still count until the next update drops them. During an update, only tweens
// started in it are counted.
std::size_t Tweens::running() { return active().size(); }

}  // namespace ui
