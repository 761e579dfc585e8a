// EaseFactory — ease curves made to order, for Tween::setEaseFunction.
#pragma once

#include "platform/tween/Ease.h"

namespace tween {

class EaseFactory {
public:
    EaseFactory() = delete;

    // `ease` held still in `steps` steps per loop, like a film of few
    // frames: the time is rounded down to a step before easing.  Throws
    // std::invalid_argument unless `steps` is at least 1.
    static EaseFunction stopMotion(int steps, Ease ease);
};

}  // namespace tween
