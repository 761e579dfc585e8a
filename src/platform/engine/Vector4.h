// Vector4 — four-float value type (shader parameters, tangents).
#pragma once

#include <cmath>

namespace engine {

// Provides four-float arithmetic in which w is treated just like x, y and z. Length, distance and
// normalising all rest on dot, so a change to dot reaches each of them.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Vector4 zero() { return {}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float k) { return {a.x * k, a.y * k, a.z * k, a.w * k}; }
    friend constexpr Vector4 operator*(float k, Vector4 a) { return a * k; }
    friend constexpr Vector4 operator/(Vector4 a, float k) { return {a.x / k, a.y / k, a.z / k, a.w / k}; }
    // Compares the components exactly, with no tolerance, so results that differ by rounding are
    // unequal.
    friend constexpr bool operator==(Vector4 a, Vector4 b) = default;

    static constexpr float dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // `t` clamped to 0..1.
    static constexpr Vector4 lerp(Vector4 a, Vector4 b, float t) {
        // A t of 1.5 becomes 1 and yields a + (b - a), which rounding can leave slightly off b.
        t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
        return a + (b - a) * t;
    }
    static float distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }

    float magnitude() const { return std::sqrt(dot(*this, *this)); }
    // Unit length in the same direction; zero for a vector too short to have one.
    Vector4 normalized() const {
        const float length = magnitude();
        // The threshold avoids dividing by zero or a tiny length; a NaN length fails the
        // comparison too and gives zero.
        return length > 1e-5f ? *this / length : zero();
    }
};

}  // namespace engine
