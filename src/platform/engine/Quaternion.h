// Quaternion — unit rotation value type.  Euler angles are in degrees and
// apply about Z first, then X, then Y (so a rotation reads Y * X * Z).
#pragma once

#include "platform/engine/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {}; }
    static Quaternion euler(Vector3 degrees);
    static Quaternion angleAxis(float degrees, Vector3 axis);

    static constexpr float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // The angle between two rotations, in degrees (0..180).
    static float angle(Quaternion a, Quaternion b);
    // Spherical interpolation along the shorter arc; `t` clamped to 0..1.
    static Quaternion slerp(Quaternion a, Quaternion b, float t);

    // Euler angles of this rotation, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;
    // The opposite rotation (the conjugate; rotations are kept at unit length).
    Quaternion inverse() const { return {-x, -y, -z, w}; }

    // a * b rotates by b first, then by a.
    friend Quaternion operator*(Quaternion a, Quaternion b);
    friend Vector3 operator*(Quaternion q, Vector3 v);
    friend constexpr bool operator==(Quaternion a, Quaternion b) = default;
};

}  // namespace engine
