// Tween — loops, eases, callbacks and the absolute position.
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/engine/Clock.h"
#include "platform/tween/TweenParams.h"
#include "platform/tween/TweenSettings.h"

namespace tween {
namespace {

using engine::Clock;

// Turns each move of a tween, whether a frame step, a jump, a restart or a completion, into an
// absolute position in ticks and shows the tween there. The public moves work out a position and
// hand it to gotoTicks, which starts the tween once its delay is passed, finds the loop and the
// eased fraction, calls apply and then fires the callbacks. A callback may kill the tween, so
// killed_ is read again after calls that can run one, and nothing here ever clears it.
constexpr std::int64_t kForever = std::numeric_limits<std::int64_t>::max();

std::int64_t secondsToTicks(double seconds, const char* what) {
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument(std::string("a tween's ") + what + " must be a finite number of seconds >= 0, not " +
                                    std::to_string(seconds));
    return Clock::delayTicks(seconds);
}

double ticksToSeconds(std::int64_t ticks) { return static_cast<double>(ticks) / Clock::TicksPerSecond; }

}  // namespace

Tween::Tween(double duration)
    : duration_(secondsToTicks(duration, "duration")),
      loopType_(TweenSettings::state().defaultLoopType),
      ease_(TweenSettings::state().defaultEase),
      autoKill_(TweenSettings::state().defaultAutoKill) {}

std::shared_ptr<Tween> Tween::setDelay(double seconds) {
    delay_ = secondsToTicks(seconds, "delay");
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::setLoops(int loops, LoopType type) {
    // Any negative count is stored as -1 and 0 as 1, so -5 loops for ever and a finite tween has
    // at least one loop. gotoTicks relies on this when it takes loops_ - 1 as the last loop.
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::setEase(Ease ease) {
    ease_ = ease;
    // gotoTicks prefers a custom curve to ease_, so one left in place would hide the ease set
    // here.
    easeFunction_ = nullptr;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::setEaseFunction(EaseFunction curve) {
    easeFunction_ = std::move(curve);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::setId(std::string id) {
    id_ = std::move(id);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::setAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::setTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0)
        throw std::invalid_argument("a tween's time scale must be a finite number >= 0, not " + std::to_string(scale));
    timeScale_ = scale;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::setAs(const TweenParams& params) {
    params.applyTo(*this);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::setTarget(engine::Ref<engine::Object> target) {
    target_ = std::move(target);
    // A destroyed target and no target both leave target_ empty. This flag lets advance tell them
    // apart, so clearing the target does not kill the tween.
    hasTarget_ = static_cast<bool>(target_);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::onStart(Callback callback) {
    onStart_ = std::move(callback);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::onUpdate(Callback callback) {
    onUpdate_ = std::move(callback);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::onStepComplete(Callback callback) {
    onStepComplete_ = std::move(callback);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::onComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::onKill(Callback callback) {
    onKill_ = std::move(callback);
    return shared_from_this();
}

double Tween::delay() const noexcept { return ticksToSeconds(delay_); }
double Tween::duration() const noexcept { return ticksToSeconds(duration_); }
double Tween::elapsed() const noexcept { return ticksToSeconds(position_); }

// An endless tween gets the largest tick count, so the clamp in gotoTicks does not hold it back. A
// delay of 10 ticks and 3 loops of 20 give 70.
std::int64_t Tween::fullTicks() const noexcept { return loops_ < 0 ? kForever : delay_ + duration_ * loops_; }

double Tween::fullDuration() const noexcept {
    return loops_ < 0 ? std::numeric_limits<double>::infinity() : ticksToSeconds(fullTicks());
}

void Tween::fire(const Callback& callback) {
    // The callback may replace itself or kill the tween: run a copy.
    if (const Callback copy = callback) copy();
}

void Tween::restart() {
    if (killed_) return;
    complete_ = false;
    completedLoops_ = 0;
    playing_ = true;
    // A started tween shows its first loop's start at once and keeps its start values, as started_
    // stays set and onStart does not fire again. One still in its delay only has its position
    // rewound.
    if (started_) gotoTicks(0);
    else position_ = 0;
}

void Tween::complete() {
    // A tween still in its delay is started on the way, so its start values are taken and onStart
    // fires before the end is shown.
    if (!killed_ && loops_ >= 0) gotoTicks(fullTicks());
}

void Tween::kill(bool toEnd) {
    if (killed_) return;
    if (toEnd) complete();
    if (killed_) return;  // completing killed it
    // Set before onKill fires, so a kill made from inside that callback returns at once.
    killed_ = true;
    playing_ = false;
    fire(onKill_);
}

void Tween::gotoTime(double seconds, bool andPlay) {
    if (killed_) return;
    if (!std::isfinite(seconds)) throw std::invalid_argument("a tween cannot go to a time that is not a number");
    gotoTicks(Clock::delayTicks(seconds));
    if (andPlay && !killed_) play();
}

bool Tween::advance(double deltaSeconds) {
    if (killed_) return false;
    if (hasTarget_ && !target_) {
        // Its target is gone: nothing left to show.
        killed_ = true;
        playing_ = false;
        fire(onKill_);
        return false;
    }
    // A paused or completed tween is still alive: returning true keeps it with its caller, ready
    // to be played or restarted.
    if (!playing_ || complete_) return true;
    gotoTicks(position_ + Clock::delayTicks(deltaSeconds * timeScale_));
    return !killed_;
}

void Tween::gotoTicks(std::int64_t position) {
    const std::int64_t full = fullTicks();
    position_ = std::clamp<std::int64_t>(position, 0, full);
    if (!started_) {
        // Within the delay the new position is kept, but nothing is shown and no callback fires.
        if (!Clock::reaches(position_, delay_)) return;
        // Set before begin and onStart, so a move made by the callback does not start the tween a
        // second time.
        started_ = true;
        begin();
        fire(onStart_);
        if (killed_) return;
    }
    const bool atEnd = loops_ >= 0 && Clock::reaches(position_, full);
    const std::int64_t time = std::max<std::int64_t>(position_ - delay_, 0);
    int loop = 0;
    std::int64_t within = duration_;
    if (atEnd) {
        // The end belongs to the last loop, not to the start of another. With 3 loops of 20 ticks,
        // time 60 gives loop 2 and a fraction of 1, where dividing would give loop 3 and a
        // fraction of 0.
        loop = loops_ - 1;
    } else if (duration_ > 0) {
        // With loops of 20 ticks, time 45 is loop 2, 5 ticks in, a fraction of 0.25.
        loop = static_cast<int>(time / duration_);
        within = time % duration_;
        if (duration_ - within <= Clock::DeadlineSlack) ++loop, within = 0;  // a loop's end, within the slack
    }
    const int loopsDone = atEnd ? loops_ : loop;
    double fraction = duration_ > 0 ? static_cast<double>(within) / static_cast<double>(duration_) : 1.0;
    // Loops count from 0, so the odd ones run backward: 0.25 becomes 0.75, and a yoyo of two loops
    // ends on 0. Reversing before the ease makes the way back retrace the same curve.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) fraction = 1 - fraction;
    // Linear time stays exact: a sequence places its tweens by it.
    const auto at = static_cast<float>(fraction);
    apply(easeFunction_ ? easeFunction_(at) : ease_ == Ease::Linear ? fraction : evaluate(ease_, at), loop);
    if (killed_) return;
    fire(onUpdate_);
    if (loopsDone < completedLoops_) completedLoops_ = loopsDone;  // moved back
    // A long step or jump can pass several loop ends, and each gets its own call: going from 0 to
    // 3 loops done fires three times.
    while (!killed_ && completedLoops_ < loopsDone) {
        ++completedLoops_;
        fire(onStepComplete_);
    }
    if (killed_) return;
    // Moving back from the end lets the tween complete again later, while staying at the end does
    // not repeat onComplete.
    if (!atEnd) complete_ = false;
    else if (!complete_) finish();
}

void Tween::finish() {
    complete_ = true;
    fire(onComplete_);
    // Read after onComplete, so that callback can still turn auto-kill off. A tween in a sequence
    // is left alive, as the sequence may move it back.
    if (autoKill_ && !inSequence_) kill();
}

}  // namespace tween
