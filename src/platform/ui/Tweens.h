// Tweens — the toolkit's tween scheduler: value tweens run a value from one
// number to another over a duration of game time along an ease curve,
// stepped once per frame by the stage.  They belong to the client's script
// generation: its end drops them.  A listener that fails is reported with
// its traceback (lua::callGuarded) and ends its own value tween; the others go
// on.  Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Ease.h"

namespace ui {

class ValueTween : public std::enable_shared_from_this<ValueTween> {
public:
    using UpdateListener = std::function<void(float value)>;
    using CompleteListener = std::function<void()>;

    ValueTween(float from, float to, float duration) : from_(from), to_(to), duration_(duration) {}

    // Each returns the value tween, for chained set-up.
    std::shared_ptr<ValueTween> onUpdate(UpdateListener listener);
    std::shared_ptr<ValueTween> onComplete(CompleteListener listener);
    // The curve its time runs through (linear).
    std::shared_ptr<ValueTween> setEase(tween::Ease ease);
    tween::Ease ease() const noexcept { return ease_; }

    float value() const noexcept { return value_; }
    float duration() const noexcept { return duration_; }
    bool running() const noexcept { return !killed_ && !completed_; }
    // Stops it; with `complete`, jumps to the end value and completes first.
    void kill(bool complete = false);

    // One step of `delta` seconds; false once it has ended.
    bool step(double delta);

private:
    void finish();

    float from_, to_, duration_;
    double elapsed_ = 0;
    float value_ = from_;
    tween::Ease ease_ = tween::Ease::Linear;
    bool killed_ = false, completed_ = false;
    UpdateListener onUpdate_;
    CompleteListener onComplete_;
};

class Tweens {
public:
    Tweens() = delete;

    // A running value tween from `from` to `to` over `duration` seconds (0: it
    // ends at the next update).  Throws std::invalid_argument for a negative
    // or non-finite duration.
    static std::shared_ptr<ValueTween> to(float from, float to, float duration);
    // Steps every running value tween; ended ones are dropped.
    static void update(double delta);
    // Drops every value tween without completing it.
    static void clean();
    static std::size_t running();
};

}  // namespace ui
