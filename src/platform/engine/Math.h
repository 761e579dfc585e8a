// Math — the scalar functions games reach for: clamping, interpolation,
// angles in degrees and float comparison.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

struct Math {
    static constexpr float PI = std::numbers::pi_v<float>;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static constexpr float clamp(float value, float low, float high) {
        return value < low ? low : value > high ? high : value;
    }
    static constexpr float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }
    // From a to b; `t` clamped to 0..1.
    static constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
    static constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where `value` lies between a and b, 0..1; 0 when a equals b.
    static constexpr float inverseLerp(float a, float b, float value) {
        return a == b ? 0.0f : clamp01((value - a) / (b - a));
    }
    // From `current` towards `target` by at most `maxDelta`.
    static float moveTowards(float current, float target, float maxDelta) {
        if (std::abs(target - current) <= maxDelta) return target;
        return current + std::copysign(maxDelta, target - current);
    }
    // Hermite smoothing of `t` between from and to.
    static constexpr float smoothStep(float from, float to, float t) {
        t = clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // `t` wrapped into 0..length (length > 0).
    static float repeat(float t, float length) { return clamp(t - std::floor(t / length) * length, 0.0f, length); }
    // `t` going back and forth between 0 and length.
    static float pingPong(float t, float length) {
        t = repeat(t, length * 2.0f);
        return length - std::abs(t - length);
    }
    // The shortest difference between two angles, in -180..180 degrees.
    static float deltaAngle(float current, float target) {
        float delta = repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    static float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
    // Equal within the precision floats of that size have.
    static bool approximately(float a, float b) {
        return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8.0f);
    }
    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
};

}  // namespace engine
