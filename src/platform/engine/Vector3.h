// Vector3 — three-float value type for positions, scales and Euler angles.
#pragma once

#include <string>

namespace engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}

    static constexpr Vector3 zero() { return {}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
    friend constexpr Vector3 operator*(float k, Vector3 a) { return a * k; }
    friend constexpr Vector3 operator/(Vector3 a, float k) { return {a.x / k, a.y / k, a.z / k}; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) = default;

    // Component-wise product.
    static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }

    // `t` clamped to 0..1.
    static constexpr Vector3 lerp(Vector3 a, Vector3 b, float t) {
        t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
        return a + (b - a) * t;
    }
    static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

    float magnitude() const;
    // Unit length in the same direction; zero for a vector too short to have one.
    Vector3 normalized() const;

    // "(x, y, z)" with two decimals, the form the engine writes to its log.
    std::string toString() const;
};

}  // namespace engine
