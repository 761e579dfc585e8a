// Quaternion — Euler conversions in the Z-X-Y order, products and rotation.
#include "platform/engine/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Builds rotations from degrees, reads them back as Euler angles, and composes, blends and applies
// them. euler() multiplies three angleAxis() results, and eulerAngles() undoes that product
// through rotation matrix entries. eulerAngles(), angle() and slerp() normalize their inputs
// first; the two product operators take components as they are, so turning a vector preserves its
// length only for a unit quaternion.
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// Degrees folded into [0, 360).
float wrapDegrees(double radians) {
    // fmod keeps the sign of its dividend, so -90 degrees stays -90 here and is lifted to 270
    // next.
    double degrees = std::fmod(radians / kRadiansPerDegree, 360.0);
    if (degrees < 0.0) degrees += 360.0;
    const auto folded = static_cast<float>(degrees);
    // -1e-9 becomes 359.999999999 as a double but rounds to 360.0f, which would leave the
    // half-open range.
    return folded >= 360.0f ? 0.0f : folded;
}

}  // namespace

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    const float length = axis.magnitude();
    if (length == 0.0f) return identity();
    const double half = degrees * kRadiansPerDegree / 2.0;
    // Dividing by the length normalizes the axis in the same factor: 90 degrees about (0, 2, 0)
    // gives s = 0.354, hence y = w = 0.707.
    const auto s = static_cast<float>(std::sin(half) / length);
    return {axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::euler(Vector3 degrees) {
    return angleAxis(degrees.y, {0, 1, 0}) * angleAxis(degrees.x, {1, 0, 0}) * angleAxis(degrees.z, {0, 0, 1});
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // Entries of the rotation matrix R = Ry * Rx * Rz that the angles come from.
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    // Rounding can push the value just past 1, where asin returns NaN.
    const double sinX = std::clamp(-m12, -1.0, 1.0);
    const double angleX = std::asin(sinX);
    // The four entries used below all carry the factor cos X, which fades to rounding noise within
    // about 0.06 degrees of a right angle.
    if (std::abs(sinX) < 0.9999995) {
        return {wrapDegrees(angleX), wrapDegrees(std::atan2(m02, m22)), wrapDegrees(std::atan2(m10, m11))};
    }
    // Gimbal lock: Y and Z turn about the same axis; put all of it on Y.
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    // With Z fixed at 0 the first matrix column is (cos Y, 0, -sin Y). So euler({90, 30, 10})
    // reads back as roughly (90, 20, 0), the same rotation.
    return {wrapDegrees(angleX), wrapDegrees(std::atan2(-m20, m00)), 0.0f};
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps acos in its domain.
    const double cosine = std::min(std::abs(static_cast<double>(dot(a.normalized(), b.normalized()))), 1.0);
    return static_cast<float>(2.0 * std::acos(cosine) / kRadiansPerDegree);
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    a = a.normalized();
    b = b.normalized();
    double cosine = dot(a, b);
    if (cosine < 0.0) {  // the shorter way round
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    double wa = 1.0 - t, wb = t;
    // Below roughly 1.8 degrees of arc the linear weights stay, since sin(theta) nears zero and
    // equal inputs would divide 0 by 0. The final normalization restores unit length.
    if (cosine < 0.9995) {
        const double theta = std::acos(cosine);
        wa = std::sin((1.0 - t) * theta) / std::sin(theta);
        wb = std::sin(t * theta) / std::sin(theta);
    }
    const auto mix = [&](float p, float q) { return static_cast<float>(wa * p + wb * q); };
    return Quaternion{mix(a.x, b.x), mix(a.y, b.y), mix(a.z, b.z), mix(a.w, b.w)}.normalized();
}

Quaternion Quaternion::normalized() const {
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length == 0.0f) return identity();
    return {x / length, y / length, z / length, w / length};
}

Quaternion operator*(Quaternion a, Quaternion b) {
    return {
        a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
        a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
        a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
        a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
    };
}

Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 axis{q.x, q.y, q.z};
    // Two cross products replace q * v * conjugate(q). For 90 degrees about Z and v = (1, 0, 0), t
    // is (0, 1.414, 0) and the sum is (0, 1, 0).
    const Vector3 t = 2.0f * Vector3::cross(axis, v);
    return v + q.w * t + Vector3::cross(axis, t);
}

}  // namespace engine
