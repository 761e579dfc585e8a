// Tweens — eased tweening, stepped in creation order.
#include "platform/ui/Tweens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "base/World.h"
#include "platform/lua/ScriptCallback.h"

namespace ui {
namespace {

// The running tweeners belong to the script generation: its end drops them
// with the environment their listeners came from.
struct Running {
    static constexpr bool perGeneration = true;

    std::vector<std::shared_ptr<Tweener>> tweeners;
    // Counts clean() calls, so that an update notices one made by a listener.
    std::uint64_t cleanings = 0;
};

Running& scheduled() { return base::World::current().get<Running>(); }

// One step; a listener that fails is reported and ends its tweener alone.
bool stepped(Tweener& tweener, double delta) {
    bool alive = false;
    if (lua::callGuarded("A UI tween", [&] { alive = tweener.step(delta); })) return alive;
    tweener.kill();
    return false;
}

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
    completed_ = true;
    if (const CompleteListener listener = onComplete_) listener();
}

bool Tweener::step(double delta) {
    if (!running()) return false;
    elapsed_ += delta;
    const bool done = duration_ <= 0 || elapsed_ >= duration_;
    if (done) value_ = to_;
    else {
        // Linear, the common case, without the call: the same clamped time.
        const float t = static_cast<float>(elapsed_ / duration_);
        value_ = from_ + (to_ - from_) * (ease_ == tween::Ease::Linear ? std::clamp(t, 0.0f, 1.0f) : tween::evaluate(ease_, t));
    }
    if (onUpdate_) onUpdate_(value_);
    if (done && running()) finish();
    return running();
}

std::shared_ptr<Tweener> Tweens::to(float from, float to, float duration) {
    if (!std::isfinite(duration) || duration < 0)
        throw std::invalid_argument("a tween's duration must be a finite number of seconds, not " +
                                    std::to_string(duration));
    auto tweener = std::make_shared<Tweener>(from, to, duration);
    scheduled().tweeners.push_back(tweener);
    return tweener;
}

void Tweens::update(double delta) {
    // The running tweeners step from a list of their own: listeners may
    // start tweens (they wait for the next update), clean the scheduler or
    // end the script generation (the rest of this step is dropped then).
    base::World& world = base::World::current();
    const std::uint64_t generation = world.generation();
    Running& state = scheduled();
    std::vector<std::shared_ptr<Tweener>> stepping = std::exchange(state.tweeners, {});
    const std::uint64_t cleaningsBefore = state.cleanings;
    // The generation first: only its end drops `state`.
    const auto cleaned = [&] { return world.generation() != generation || state.cleanings != cleaningsBefore; };
    std::size_t kept = 0;
    for (std::size_t i = 0; i < stepping.size(); ++i) {
        if (cleaned()) return;
        if (!stepped(*stepping[i], delta)) continue;
        if (kept != i) stepping[kept] = std::move(stepping[i]);
        ++kept;
    }
    if (cleaned()) return;
    stepping.resize(kept);
    std::vector<std::shared_ptr<Tweener>>& started = state.tweeners;
    stepping.insert(stepping.end(), std::make_move_iterator(started.begin()), std::make_move_iterator(started.end()));
    started = std::move(stepping);
}

void Tweens::clean() {
    Running& state = scheduled();
    state.tweeners.clear();
    ++state.cleanings;
}

std::size_t Tweens::running() { return scheduled().tweeners.size(); }

}  // namespace ui
