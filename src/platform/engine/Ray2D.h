// Ray2D — a half-line in a plane: an origin and a unit direction.
#pragma once

#include "platform/engine/Vector2.h"

namespace engine {

class Ray2D {
public:
    Ray2D() = default;
    // The direction is kept at unit length.
    Ray2D(Vector2 origin, Vector2 direction) : origin_(origin), direction_(direction.normalized()) {}

    Vector2 origin() const noexcept { return origin_; }
    void setOrigin(Vector2 origin) noexcept { origin_ = origin; }
    Vector2 direction() const noexcept { return direction_; }
    void setDirection(Vector2 direction) { direction_ = direction.normalized(); }

    Vector2 getPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector2 origin_;
    Vector2 direction_{1.0f, 0.0f};
};

}  // namespace engine
