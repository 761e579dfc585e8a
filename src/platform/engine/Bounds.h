// Bounds — an axis-aligned box: its centre and its extents (half its size).
#pragma once

#include <algorithm>

#include "platform/engine/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }

    // Boundary points count as inside.
    constexpr bool contains(Vector3 point) const {
        const Vector3 low = min(), high = max();
        return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y && point.z >= low.z &&
               point.z <= high.z;
    }
    // Grows to take in the point.
    void encapsulate(Vector3 point) {
        const Vector3 low = min(), high = max();
        setMinMax({std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)},
                  {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)});
    }
    constexpr void setMinMax(Vector3 low, Vector3 high) {
        extents = (high - low) * 0.5f;
        center = low + extents;
    }
    // Whether the two boxes share a point.
    constexpr bool intersects(const Bounds& other) const {
        const Vector3 a = min(), b = max(), c = other.min(), d = other.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }

    friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
