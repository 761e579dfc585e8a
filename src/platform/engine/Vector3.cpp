// Vector3 — length and text form.
#include "platform/engine/Vector3.h"

#include <cmath>
#include <cstdio>

namespace engine {

// Computes Vector3's Euclidean length, unit vector and log text; a length of 1e-5 or less
// normalises to zero instead of being divided by.
float Vector3::magnitude() const { return std::sqrt(dot(*this, *this)); }

Vector3 Vector3::normalized() const {
    const float length = magnitude();
    return length > 1e-5f ? *this / length : zero();
}

std::string Vector3::toString() const {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", x, y, z);
    return text;
}

}  // namespace engine
