// VirtualTween — tweens of nothing in the scene: a plain number run from one
// value to another and handed to a callback each frame, a call after a
// delay, and one eased value computed at once.
#pragma once

#include <functional>
#include <memory>

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweener.h"

namespace tween {

class VirtualTween {
public:
    VirtualTween() = delete;

    // Throws std::invalid_argument for an empty callback or a bad duration.
    static std::shared_ptr<Tweener> floatTween(float from, float to, double duration,
                                               std::function<void(float)> onVirtualUpdate);
    // A running tween that calls `callback` once `delay` seconds have passed.
    static std::shared_ptr<Tween> delayedCall(double delay, Tween::Callback callback);
    // The value `t` (0..1) of the way from `from` to `to` along the ease.
    static float easedValue(float from, float to, float t, Ease ease);
};

}  // namespace tween
