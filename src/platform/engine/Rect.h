// Rect — an axis-aligned rectangle: corner, width and height.
#pragma once

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend constexpr bool operator==(Rect a, Rect b) = default;
};

}  // namespace engine
