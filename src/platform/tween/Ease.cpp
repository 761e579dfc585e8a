// Ease — the standard curves.
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Makes InBack dip below 0 before it rises: at t = 0.42 the curve gives about -0.1.
constexpr float kBack = 1.70158f;

// Four parabolas meet at height 1. Since n is d squared, the first reaches 1 at t = 1/d, and each
// lift is 1 minus n times the square of that arc's half-width, such as 1 - 0.25 = 0.75. Changing
// one constant alone makes the curve jump.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    const auto arc = [n](float from, float lift) { return n * from * from + lift; };
    if (t < 2 / d) return arc(t - 1.5f / d, 0.75f);
    if (t < 2.5f / d) return arc(t - 2.25f / d, 0.9375f);
    return arc(t - 2.625f / d, 0.984375f);
}

// In-out from an in-curve: the first half eased in, the second mirrored.
template <class In>
float inOut(float t, In in) {
    // With InQuad, 0.25 gives 0.125 and 0.75 gives 0.875; both halves meet at 0.5.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float power(float t, int n) { return std::pow(t, static_cast<float>(n)); }

// Takes only the In member of a family; any other value falls to the default and runs linear.
float inCurve(Ease family, float t) {
    switch (family) {
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::InQuad: return power(t, 2);
    case Ease::InCubic: return power(t, 3);
    case Ease::InQuart: return power(t, 4);
    case Ease::InQuint: return power(t, 5);
    // Without the test, t = 0 would give 2 to the power -10, about 0.001, and not 0.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    // Needs t at most 1, which the clamp in evaluate ensures; beyond it the root is NaN.
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::InElastic:
        return t == 0 || t == 1 ? t : -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::InBounce: return 1 - outBounce(1 - t);
    default: return t;
    }
}

}  // namespace

float evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Scripts set eases as integers; one that names no curve runs linear.
    if (ease <= Ease::Linear || ease > Ease::InOutBounce) return t;
    // Each family is three values in a row: In, Out, InOut.
    const int index = static_cast<int>(ease) - 1;
    // OutQuad is 5, so index is 4: 4 / 3 * 3 + 1 gives 4, InQuad, and 4 % 3 picks the Out case.
    const auto in = static_cast<Ease>(1 + index / 3 * 3);
    const auto curve = [in](float x) { return inCurve(in, x); };
    switch (index % 3) {
    case 0: return curve(t);
    case 1: return 1 - curve(1 - t);
    default: return inOut(t, curve);
    }
}

// Linear plus ten families of three; a missing row would still compile, leaving a null name at the
// end.
const EaseName kEaseNames[31] = {
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart}, {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint}, {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo}, {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc}, {"InOutCirc", Ease::InOutCirc},
    {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack},
    {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce},
};

}  // namespace tween
