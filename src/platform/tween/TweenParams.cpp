// TweenParams — what was set, applied.
#include "platform/tween/TweenParams.h"

namespace tween {

// Collects settings in optionals and callbacks in function objects until applyTo hands those
// present to a tween. Every setter returns shared_from_this(), so the object must be owned by a
// shared_ptr before one is called.
std::shared_ptr<TweenParams> TweenParams::setDelay(double seconds) {
    delay_ = seconds;
    return shared_from_this();
}

std::shared_ptr<TweenParams> TweenParams::setLoops(int loops, LoopType type) {
    loops_.emplace(loops, type);
    return shared_from_this();
}

std::shared_ptr<TweenParams> TweenParams::setEase(Ease ease) {
    ease_ = ease;
    return shared_from_this();
}

std::shared_ptr<TweenParams> TweenParams::setId(std::string id) {
    id_ = std::move(id);
    return shared_from_this();
}

std::shared_ptr<TweenParams> TweenParams::setAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return shared_from_this();
}

std::shared_ptr<TweenParams> TweenParams::onStart(Tween::Callback callback) {
    onStart_ = std::move(callback);
    return shared_from_this();
}

std::shared_ptr<TweenParams> TweenParams::onComplete(Tween::Callback callback) {
    onComplete_ = std::move(callback);
    return shared_from_this();
}

std::shared_ptr<TweenParams> TweenParams::onStepComplete(Tween::Callback callback) {
    onStepComplete_ = std::move(callback);
    return shared_from_this();
}

// Assignment leaves the weak link inside enable_shared_from_this alone, so the setters still work
// on the same object afterwards.
void TweenParams::clear() { *this = TweenParams(); }

// Presence is tested, not value: a delay of 0 or an auto-kill of false is still applied. An empty
// callback counts as not set, so it leaves the tween's own in place.
void TweenParams::applyTo(Tween& tween) const {
    if (delay_) tween.setDelay(*delay_);
    if (loops_) tween.setLoops(loops_->first, loops_->second);
    if (ease_) tween.setEase(*ease_);
    if (id_) tween.setId(*id_);
    if (autoKill_) tween.setAutoKill(*autoKill_);
    if (onStart_) tween.onStart(onStart_);
    if (onComplete_) tween.onComplete(onComplete_);
    if (onStepComplete_) tween.onStepComplete(onStepComplete_);
}

}  // namespace tween
