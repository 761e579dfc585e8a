// Ray — a half-line in space: an origin and a unit direction.
#pragma once

#include "platform/engine/Vector3.h"

namespace engine {

class Ray {
public:
    Ray() = default;
    // The direction is kept at unit length.
    Ray(Vector3 origin, Vector3 direction) : origin_(origin), direction_(direction.normalized()) {}

    Vector3 origin() const noexcept { return origin_; }
    void setOrigin(Vector3 origin) noexcept { origin_ = origin; }
    Vector3 direction() const noexcept { return direction_; }
    void setDirection(Vector3 direction) { direction_ = direction.normalized(); }

    // The point `distance` along the ray.
    Vector3 getPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector3 origin_;
    Vector3 direction_{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
