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
#include "platform/tween/FrameStep.h"

namespace ui {
namespace {

// The running value tweens belong to the script generation: its end drops them
// with the environment their listeners came from.
struct Running {
    static constexpr bool perGeneration = true;

    std::vector<std::shared_ptr<ValueTween>> items;
    // Counts clean() calls, so that an update notices one made by a listener.
    std::uint64_t clearings = 0;
};

Running& scheduled() { return base::World::current().get<Running>(); }

// One step; a listener that fails is reported and ends its value tween alone.
bool stepped(ValueTween& tweener, double delta) {
    bool alive = false;
    if (lua::callGuarded("A UI tween", [&] { alive = tweener.step(delta); })) return alive;
    tweener.kill();
    return false;
}

}  // namespace

std::shared_ptr<ValueTween> ValueTween::onUpdate(UpdateListener listener) {
    onUpdate_ = std::move(listener);
    return shared_from_this();
}

std::shared_ptr<ValueTween> ValueTween::onComplete(CompleteListener listener) {
    onComplete_ = std::move(listener);
    return shared_from_this();
}

std::shared_ptr<ValueTween> ValueTween::setEase(tween::Ease ease) {
    ease_ = ease;
    return shared_from_this();
}

void ValueTween::kill(bool complete) {
    if (!running()) return;
    if (complete) {
        value_ = to_;
        if (onUpdate_) onUpdate_(value_);
        finish();
    }
    killed_ = true;
}

void ValueTween::finish() {
    completed_ = true;
    if (const CompleteListener listener = onComplete_) listener();
}

bool ValueTween::step(double delta) {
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

std::shared_ptr<ValueTween> Tweens::to(float from, float to, float duration) {
    if (!std::isfinite(duration) || duration < 0)
        throw std::invalid_argument("a tween's duration must be a finite number of seconds, not " +
                                    std::to_string(duration));
    auto tweener = std::make_shared<ValueTween>(from, to, duration);
    scheduled().items.push_back(tweener);
    return tweener;
}

void Tweens::update(double delta) {
    tween::stepRunning(&scheduled, [delta](ValueTween& tweener) { return stepped(tweener, delta); });
}

void Tweens::clean() {
    Running& state = scheduled();
    state.items.clear();
    ++state.clearings;
}

std::size_t Tweens::running() { return scheduled().items.size(); }

}  // namespace ui
