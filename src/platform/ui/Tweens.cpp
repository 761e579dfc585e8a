// Tweens — linear tweening, stepped in creation order.
#include "ui/Tweens.h"

#include <cmath>
#include <stdexcept>

namespace ui {
namespace {

std::vector<std::shared_ptr<Tweener>>& active() {
    static std::vector<std::shared_ptr<Tweener>> tweeners;
    return tweeners;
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
    const double progress = duration_ <= 0 || elapsed_ >= duration_ ? 1.0 : elapsed_ / duration_;
    value_ = static_cast<float>(from_ + (to_ - from_) * progress);
    if (onUpdate_) onUpdate_(value_);
    if (progress >= 1.0 && running()) finish();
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
    // Listeners may start tweens: those wait for the next update.
    auto& tweeners = active();
    const std::size_t count = tweeners.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tweener> tweener = tweeners[i];
        if (tweener->step(delta)) tweeners[kept++] = std::move(tweener);
    }
    tweeners.erase(tweeners.begin() + static_cast<std::ptrdiff_t>(kept), tweeners.begin() + static_cast<std::ptrdiff_t>(count));
}

void Tweens::clean() { active().clear(); }

std::size_t Tweens::running() { return active().size(); }

}  // namespace ui
