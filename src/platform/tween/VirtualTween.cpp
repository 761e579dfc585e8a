// VirtualTween — value tracks with no target.
#include "platform/tween/VirtualTween.h"

#include <stdexcept>

#include "platform/tween/TweenManager.h"

namespace tween {

std::shared_ptr<Tweener> VirtualTween::floatTween(float from, float to, double duration,
                                                  std::function<void(float)> onVirtualUpdate) {
    if (!onVirtualUpdate) throw std::invalid_argument("a virtual tween needs a callback for its value");
    // The start value is captured by copy, so the getter returns the same number whenever the
    // track asks for it. The callback takes the setter's place and receives the values.
    auto tweener = std::make_shared<Tweener>(
        std::make_unique<ValueTrack<float>>([from] { return from; }, std::move(onVirtualUpdate), to), duration);
    TweenManager::add(tweener);
    return tweener;
}

std::shared_ptr<Tween> VirtualTween::delayedCall(double delay, Tween::Callback callback) {
    if (!callback) throw std::invalid_argument("a delayed call needs a callback");
    auto sequence = std::make_shared<Sequence>();
    // The interval goes in before the callback; the other way round the callback would stand at
    // the start, ahead of the delay.
    sequence->appendInterval(delay)->appendCallback(std::move(callback));
    TweenManager::add(sequence);
    return sequence;
}

// Eases t first, then interpolates with the result; no tween is created or added to the manager.
float VirtualTween::easedValue(float from, float to, float t, Ease ease) { return lerp(from, to, evaluate(ease, t)); }

}  // namespace tween
