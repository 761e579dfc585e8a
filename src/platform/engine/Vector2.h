// Vector2 — two-float value type for points and directions in a plane.
#pragma once

#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 zero() { return {}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float k) { return {a.x * k, a.y * k}; }
    friend constexpr Vector2 operator*(float k, Vector2 a) { return a * k; }
    friend constexpr Vector2 operator/(Vector2 a, float k) { return {a.x / k, a.y / k}; }
    friend constexpr bool operator==(Vector2 a, Vector2 b) = default;

    static constexpr float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // `t` clamped to 0..1.
    static constexpr Vector2 lerp(Vector2 a, Vector2 b, float t) {
        t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
        return a + (b - a) * t;
    }
    static float distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

    float magnitude() const { return std::sqrt(dot(*this, *this)); }
    // Unit length in the same direction; zero for a vector too short to have one.
    Vector2 normalized() const {
        const float length = magnitude();
        return length > 1e-5f ? *this / length : zero();
    }
};

}  // namespace engine
