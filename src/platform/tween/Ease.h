// Ease — the curves a tween's time runs through: each maps the fraction
// of a loop that has passed (0..1) to the fraction of the change applied,
// 0 at the start and 1 at the end (Back and Elastic overshoot between).
#pragma once

#include <functional>

namespace tween {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// A custom curve: fraction of time in, fraction of change out.
using EaseFunction = std::function<float(float)>;

// The curve at `t`, which is clamped to 0..1 first.
float evaluate(Ease ease, float t);

// The names scripts use, in declaration order, for the enumerations.
struct EaseName {
    const char* name;
    Ease ease;
};
extern const EaseName kEaseNames[31];

}  // namespace tween
