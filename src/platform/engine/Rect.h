// Rect — an axis-aligned rectangle: corner, width and height.
#pragma once

#include "platform/engine/Vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    // The lower edges are inside, the upper ones are not.
    constexpr bool contains(Vector2 point) const {
        return point.x >= x && point.x < xMax() && point.y >= y && point.y < yMax();
    }
    constexpr bool overlaps(const Rect& other) const {
        return other.xMax() > x && other.x < xMax() && other.yMax() > y && other.y < yMax();
    }

    friend constexpr bool operator==(Rect a, Rect b) = default;
};

}  // namespace engine
