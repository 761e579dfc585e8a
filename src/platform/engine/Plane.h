// Plane — a plane in space: the points p with dot(normal, p) + distance = 0,
// for a unit normal.
#pragma once

#include <cmath>
#include <optional>

#include "platform/engine/Ray.h"
#include "platform/engine/Vector3.h"

namespace engine {

class Plane {
public:
    Plane() = default;
    // The plane through `point` facing `normal` (kept at unit length).
    Plane(Vector3 normal, Vector3 point)
        : normal_(normal.normalized()), distance_(-Vector3::dot(normal_, point)) {}
    Plane(Vector3 normal, float distance) : normal_(normal.normalized()), distance_(distance) {}

    Vector3 normal() const noexcept { return normal_; }
    float distance() const noexcept { return distance_; }

    // Signed: positive on the side the normal points to.
    float getDistanceToPoint(Vector3 point) const { return Vector3::dot(normal_, point) + distance_; }
    bool getSide(Vector3 point) const { return getDistanceToPoint(point) > 0.0f; }
    Vector3 closestPointOnPlane(Vector3 point) const { return point - normal_ * getDistanceToPoint(point); }

    // How far along the ray it meets the plane; none for a ray parallel to
    // the plane or pointing away from it.
    std::optional<float> raycast(const Ray& ray) const {
        const float facing = Vector3::dot(ray.direction(), normal_);
        if (std::abs(facing) < 1e-6f) return std::nullopt;
        const float along = -getDistanceToPoint(ray.origin()) / facing;
        if (along < 0.0f) return std::nullopt;
        return along;
    }

private:
    Vector3 normal_{0.0f, 1.0f, 0.0f};
    float distance_ = 0.0f;
};

}  // namespace engine
