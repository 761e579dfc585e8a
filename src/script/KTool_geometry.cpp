// KTool — plane geometry, angles and point formations.
#include "script/KTool.h"

#include "platform/engine/Quaternion.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Base {
namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr float kRadiansPerDegree = static_cast<float>(std::numbers::pi / 180.0);
constexpr Vector3 kZAxis{0.0f, 0.0f, 1.0f};

// Below this length a direction counts as none.
constexpr float kShortestDirection = 1e-5f;

Vector3 normalizedOrZero(Vector3 v) {
    const float length = v.magnitude();
    return length > kShortestDirection ? v / length : Vector3::zero();
}

// The shortest rotation turning direction `from` into direction `to`
// (unit vectors or zero; zero gives no rotation).  Opposite directions turn
// half a circle about an axis square to `from`, the z axis for directions in
// the x-y plane.
Quaternion fromToRotation(Vector3 from, Vector3 to) {
    if (from == Vector3::zero() || to == Vector3::zero()) return Quaternion::identity();
    const float cosine = Vector3::dot(from, to);
    if (cosine >= 1.0f - 1e-6f) return Quaternion::identity();
    if (cosine <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::cross(from, {0.0f, 1.0f, 0.0f});
        if (axis.magnitude() < kShortestDirection) axis = Vector3::cross(from, {1.0f, 0.0f, 0.0f});
        return Quaternion::angleAxis(180.0f, axis);
    }
    const float degrees = std::acos(cosine) / kRadiansPerDegree;
    return Quaternion::angleAxis(degrees, Vector3::cross(from, to));
}

// The offsets of a formation of `count` slots `step` apart (angles for a
// fan, distances for a row), slot i stored at index i - 1, with h = count / 2
// rounded up.  An even count puts its slots at ±step/2, ±3·step/2 ...; an
// odd one puts slot h at 0 and the others by `oddOffset(i mod h)`, negated
// below h.  A count outside 0 to KTool::MaxFormationPoints throws
// std::invalid_argument naming the count (and the bound it passes).
template <class OddOffset>
std::vector<float> formation(int count, float step, const char* function, OddOffset oddOffset) {
    if (count < 0) throw std::invalid_argument(std::string(function) + ": the count " + std::to_string(count) +
                                               " is negative");
    if (count > KTool::MaxFormationPoints)
        throw std::invalid_argument(std::string(function) + ": the count " + std::to_string(count) +
                                    " is beyond the bound of " + std::to_string(KTool::MaxFormationPoints) +
                                    " points");
    std::vector<float> offsets(static_cast<std::size_t>(count));
    const int h = (count + 1) / 2;
    for (int i = 1; i <= count; ++i) {
        float offset;
        if (count % 2 == 0)
            offset = i <= h ? step / 2 - ((i % h) + 1) * step : ((i % h) + 1) * step - step / 2;
        else
            offset = i < h ? -oddOffset(i % h) : i == h ? 0.0f : oddOffset(i % h);
        offsets[static_cast<std::size_t>(i - 1)] = offset;
    }
    return offsets;
}

}  // namespace

Vector2 KTool::GetRelativePositionOfEllipse(float a, float b, float angle) {
    const float theta = angle * kRadiansPerDegree;
    return {a * std::cos(theta), b * std::sin(theta)};
}

bool KTool::LineIntersectionPoint(Vector2& intersectPoint, Vector2 ps1, Vector2 pe1, Vector2 ps2, Vector2 pe2) {
    const float a1 = pe1.y - ps1.y;
    const float b1 = ps1.x - pe1.x;
    const float c1 = a1 * ps1.x + b1 * ps1.y;
    const float a2 = pe2.y - ps2.y;
    const float b2 = ps2.x - pe2.x;
    const float c2 = a2 * ps2.x + b2 * ps2.y;
    const float determinant = a1 * b2 - a2 * b1;
    if (determinant == 0.0f) {
        intersectPoint = Vector2::zero();
        return false;
    }
    intersectPoint = {(b2 * c1 - b1 * c2) / determinant, (a1 * c2 - a2 * c1) / determinant};
    return true;
}

float KTool::Angle(Vector3 from, Vector3 to) {
    return fromToRotation(normalizedOrZero(from), normalizedOrZero(to)).eulerAngles().z;
}

std::vector<Vector3> KTool::GetSmartNpcPoints(Vector3 startDirection, int nNum, Vector3 pAnchorPos, float fAngle,
                                              float nRadius) {
    const Vector3 arm = startDirection * nRadius;
    std::vector<Vector3> points;
    for (float degrees : formation(nNum, fAngle, "GetSmartNpcPoints", [fAngle](int k) { return k * fAngle; }))
        points.push_back(pAnchorPos + Quaternion::angleAxis(degrees, kZAxis) * arm);
    return points;
}

std::vector<Vector3> KTool::GetParallelPoints(Vector3 startPos, Vector3 startDirection, int nNum,
                                              float meterInterval) {
    const Vector3 across = Quaternion::angleAxis(90.0f, kZAxis) * startDirection;
    std::vector<Vector3> points;
    for (float distance : formation(nNum, meterInterval, "GetParallelPoints",
                                    [meterInterval](int k) { return (k + 1) * meterInterval; }))
        points.push_back(startPos + across * distance);
    return points;
}

}  // namespace Base
