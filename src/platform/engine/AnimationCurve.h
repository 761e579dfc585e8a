// AnimationCurve — a value over time, given by keys in time order and
// evaluated between neighbouring keys as a cubic Hermite spline with the
// keys' slopes.  Before the first key the curve holds the first value,
// after the last key the last value; an empty curve is 0 everywhere.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/Keyframe.h"

namespace engine {

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys at the same time: the later one replaces the earlier.
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat slopes at both ends: eases in and out.
    static AnimationCurve easeInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve constant(float timeStart, float timeEnd, float value);

    float evaluate(float time) const;

    const std::vector<Keyframe>& keys() const noexcept { return keys_; }
    void setKeys(const std::vector<Keyframe>& keys);
    std::size_t length() const noexcept { return keys_.size(); }
    // Its index; -1 (and nothing added) when a key already sits at that time.
    int addKey(const Keyframe& key);
    // Throws std::out_of_range for an index past the last key.
    void removeKey(std::size_t index);
    // Replaces the key at `index`, keeping the keys in time order; returns
    // its new index.  Throws std::out_of_range for an index past the last key.
    int moveKey(std::size_t index, const Keyframe& key);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
