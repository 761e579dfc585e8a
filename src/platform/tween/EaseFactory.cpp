// EaseFactory — stepped curves.
#include "platform/tween/EaseFactory.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace tween {

// Wraps a standard curve so that time advances in equal jumps. With 4 steps, t = 0.6 becomes
// floor(2.4) / 4 = 0.5 before evaluate sees it.
EaseFunction EaseFactory::stopMotion(int steps, Ease ease) {
    if (steps < 1) throw std::invalid_argument("a stop-motion ease needs 1 step or more, not " + std::to_string(steps));
    return [steps, ease](float t) {
        const float step = t >= 1 ? 1.0f : std::floor(t * static_cast<float>(steps)) / static_cast<float>(steps);
        return evaluate(ease, step);
    };
}

}  // namespace tween
